#pragma once
// What each page does with three typed texts, kept once: the core's tests, the window's tests
// and the companion's tests each run every case through their own layer (the computation, the
// fields and boxes of the window, mbuscalc batch) and expect exactly this.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "bus/pages.h"
#include "tests/support/recording_sink.h"

namespace testing_support {

struct ComputationCase {
    const char *name;
    bus::Page page;
    std::array<const char *, 3> inputs; // R, C and N or L, typed with ',' as the separator
    std::vector<std::string> texts;     // the fields written, in the page's order
    Failure failure = Failure::None;
    std::string message = {}; // the failure's message as raised, before the error box's period
};

// Every case of both pages, with ',' as the decimal separator.
std::span<const ComputationCase> computationCases();

// The page's description of a case.
inline const bus::PageDescription &pageOf(const ComputationCase &c)
{
    return bus::describe(c.page);
}

// Whether the case's inputs are what the window's fields hold at start.
bool usesTheDefaults(const ComputationCase &c);

} // namespace testing_support
