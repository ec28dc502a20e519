#pragma once
// Text output for a terminal: the lines of `mbuscalc length` and `count`, one a result written
// with the window's label and unit, and the aligned tables of `plan` and `cables`.
//   Max. Kabellänge: 2,844 km
//   300 Bits/s: 900

#include <string>
#include <string_view>
#include <vector>

#include "files/output.h"
#include "plan/page_answer.h"

namespace cli {

// Appends a line for each result written, in the order written.
void appendResultLines(const plan::PageAnswer &answer, std::string &out);

// The characters of a UTF-8 text, not its bytes: each sequence counts once.
std::size_t displayWidth(std::string_view text);

// Writes the rows (each as long as the first) as a table: every column as wide as its widest
// cell in characters, two spaces between columns, no spaces at a line's end; in blocks of
// 64 KiB, so that a long table is never held twice.
//   {{"Kabel", "C"}, {"LiYY 2x0,5", "120"}} -> "Kabel       C\nLiYY 2x0,5  120\n"
void writeAlignedTable(const std::vector<std::vector<std::string>> &rows, files::Output &out);

} // namespace cli
