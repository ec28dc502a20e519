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
// the SHA-256 of the file at path where the plant is as it was opened or saved there (a plant
// with changes not saved has no file to name).
draw::PlantForm plantForm(const PlantModel &model, const std::string &fileName,
                          const std::string &path = {}, const FormFields &fields = {});

// Writes the form as a PDF, whole or not at all. Returns 0 or the errno of the failure.
int exportPlantForm(const std::string &path, const draw::PlantForm &form);

// Prints the form on the printer (A4, the whole page); false where printing failed.
bool printPlantForm(QPrinter &printer, const draw::PlantForm &form);

} // namespace planner
