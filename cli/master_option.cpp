/*
 * Loads the master catalogue and resolves --master against it; a catalogue that cannot be read or
 * a name it does not hold is reported through usageError, so on false the caller only has to stop.
 */
#include "cli/master_option.h"

#include <string>
#include <utility>
#include <variant>

namespace cli {

bool loadNamedMaster(const Arguments &arguments, std::optional<plan::MasterCatalogue> &masters,
                     const plan::MasterEntry *&master)
{
    // Cleared first, so every return leaves master null unless a named entry was found.
    master = nullptr;
    auto loaded = plan::loadMasterCatalogue(plan::masterCatalogueSources());
    if (const auto *reason = std::get_if<std::string>(&loaded)) {
        usageError(*reason);
        return false;
    }
    masters = std::get<plan::MasterCatalogue>(std::move(loaded));
    const std::string *name = arguments.value("master");
    if (name == nullptr)
        return true;
    master = masters->find(*name);
    if (master == nullptr) {
        usageError("--master '" + *name +
                   "' is not in the master catalogue (mbuscalc masters lists it)");
        return false;
    }
    return true;
}

} // namespace cli
