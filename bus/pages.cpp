/*
 * Runs one page. Empty inputs give the Missing outcome without computing. A core Exception gives
 * Error, with its message moved out and given the final period.
 */
#include "bus/pages.h"

#include "bus/exceptions.h"

namespace bus {

Outcome runPage(const PageDescription &page, const Inputs &inputs, char separator, ResultSink &sink)
{
    if (isMissing(inputs))
        return {Status::Missing, std::string(kMissingParameters)};
    try {
        page.compute(inputs, separator, sink);
    } catch (Exception &e) {
        return {Status::Error, withFinalPeriod(e.TakeMessage())};
    }
    return {};
}

} // namespace bus
