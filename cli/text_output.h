#pragma once
// Text output for a terminal: the lines of `mbuscalc length` and `count`, one a result written
// with the window's label and unit, and the aligned tables of `plan` and `cables`.
//   Max. Kabellänge: 2,844 km
//   300 Bits/s: 900

#include <cstdio>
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

// The rows of an aligned table gathered one at a time and written at the end, as
// writeAlignedTable writes them, in memory bounded whatever the table's length: past the first
// kHeldRows rows go to a temporary file, each cell on one line (no line break or tab in it),
// and are read back once the widths are known.
class AlignedTable {
public:
    static constexpr std::size_t kHeldRows = 4096;
    AlignedTable();
    ~AlignedTable();
    AlignedTable(const AlignedTable &) = delete;
    AlignedTable &operator=(const AlignedTable &) = delete;

    void add(std::vector<std::string> row);
    // Writes every row; false where the temporary file failed (its rows are lost).
    bool write(files::Output &out);

private:
    std::vector<std::vector<std::string>> m_rows;
    std::vector<std::size_t> m_widths;
    std::FILE *m_spool = nullptr;
    bool m_failed = false;
};

} // namespace cli
