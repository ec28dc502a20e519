#pragma once
// The plant's documentation form from the window's plant, the same form as `mbuscalc plan
// --output FILE.pdf` draws (draw/plant_form.h): as a PDF file, or printed.

#include <string>

#include "draw/plant_form.h"
#include "planner/form_fields.h"
#include "planner/plant_model.h"

class QPrinter;

namespace planner {

// The form of the plant as the model holds it: every row judged as shown, each with the line
// it stands on in the plant file as saved, and the plant's verdict. Its first page names the
// form's fields, the options in force as the plan command's options (commandLineOptions), the
// cable catalogue where the plant as saved names its cables, as the plan command's does, and
// sha256, the digest of the bytes the plant was read from or last saved as, where the plant is
// as it was then (a plant with changes not saved has no bytes to name).
draw::PlantForm plantForm(const PlantModel &model, const std::string &fileName,
                          const std::string &sha256 = {}, const FormFields &fields = {});

// Writes the form as a PDF, whole or not at all. Returns why it failed, the system's reason
// ("No space left on device"), or nothing where it is written.
std::string exportPlantForm(const std::string &path, const draw::PlantForm &form);

// Prints the form on the printer (A4, the whole page); false where printing failed.
bool printPlantForm(QPrinter &printer, const draw::PlantForm &form);

} // namespace planner
