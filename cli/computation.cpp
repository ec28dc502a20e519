/*
 * Runs one page's computation as its button does. Any empty text gives Missing and the fixed
 * message before anything is computed. A bus::Exception part-way gives Error, with its message
 * ending in a period.
 */
#include "cli/computation.h"

#include "bus/exceptions.h"

namespace cli {

Outcome runComputation(Page page, const bus::Inputs &inputs, char separator, bus::ResultSink &sink)
{
    if (bus::isMissing(inputs))
        return {Status::Missing, std::string(bus::kMissingParameters)};
    try {
        if (page == Page::Length)
            bus::cableLength(inputs, separator, sink);
        else
            bus::meterCount(inputs, separator, sink);
    } catch (const bus::Exception &e) {
        return {Status::Error, bus::withFinalPeriod(e.Message())};
    }
    return {Status::Ok, {}};
}

} // namespace cli
