#pragma once
// How wide the plant table's columns start, in characters of the table's font ('0'): room for
// their usual texts. The window adds room for the heading on its two lines (TableHeader);
// afterwards the columns keep the widths the user gives them.
//   columnCharacters(model, inputColumn("segment")) -> 12

#include "planner/plant_model.h"

namespace planner {

int columnCharacters(const PlantModel &model, int column);

} // namespace planner
