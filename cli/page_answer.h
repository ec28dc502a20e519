#pragma once
// One computation of a page, kept as the window would show it, for the planning outputs
// (sweep rows, chart points, report lines).

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "cli/computation.h"

namespace cli {

// What one run of a page left: the texts written (by position in the page's field order, the
// first `written` of them), and how it ended.
struct PageAnswer {
    Page page = Page::Length;
    std::array<std::string, bus::kCableLengthFields.size()> texts;
    std::size_t written = 0;
    Outcome outcome;

    // The text written into a field, or nullptr where the run did not reach it.
    const std::string *find(bus::Field field) const;
};

// The fields of a page in the order they are written.
std::span<const bus::Field> pageFields(Page page);

// Runs the page on three input texts the way its button does (runComputation).
PageAnswer answerPage(Page page, const bus::Inputs &in, char separator);

} // namespace cli
