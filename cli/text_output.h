#pragma once
// The text output of `mbuscalc length` and `count`: one line a result written, with the
// window's label and unit.
//   Max. Kabellänge: 2,844 km
//   300 Bits/s: 900

#include <string>

#include "plan/page_answer.h"

namespace cli {

// Appends a line for each result written, in the order written.
void appendResultLines(const plan::PageAnswer &answer, std::string &out);

} // namespace cli
