#pragma once
// The master a command's --master names: the master catalogue in force loaded (the shipped
// masters, then the user's masters.csv over them), and the entry found in it by designation.

#include <optional>

#include "cli/command.h"
#include "plan/master_catalogue.h"

namespace cli {

// Loads the master catalogue into `masters` and sets `master` to the entry that --master names,
// nullptr without the option. False after a usage error was printed: the catalogue cannot be
// read, or holds no such entry.
bool loadNamedMaster(const Arguments &arguments, std::optional<plan::MasterCatalogue> &masters,
                     const plan::MasterEntry *&master);

} // namespace cli
