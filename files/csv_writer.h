#pragma once
// Writing CSV in the dialect of the planning outputs: cells separated by ';' where the decimal
// separator is ',' (so that numbers keep their comma), by ',' otherwise; a cell holding the
// delimiter, a quote or a line break is quoted, its quotes doubled (RFC 4180); rows end in
// "\n". Rows are collected into blocks of 64 KiB before they reach the output.
//   CsvWriter csv(out, ';'); csv.cell("1,5"); csv.cell("a;b"); csv.endRow();  ->  1,5;"a;b"

#include <string>
#include <string_view>

#include "files/output.h"

namespace files {

// The delimiter that goes with a decimal separator.
constexpr char csvDelimiter(char separator)
{
    return separator == ',' ? ';' : ',';
}

// Appends a cell to out as a row of the delimiter holds it: as it is, or quoted with its quotes
// doubled where it holds the delimiter, a quote or a line break:
//   appendCsvCell(out, "a;b", ';') appends "\"a;b\"",  appendCsvCell(out, "1,5", ';') "1,5"
void appendCsvCell(std::string &out, std::string_view text, char delimiter);

class CsvWriter {
public:
    CsvWriter(Output &out, char delimiter);

    void cell(std::string_view text);
    // Ends the row. False once writing has failed.
    bool endRow();
    // Writes what is collected. False once writing has failed.
    bool flush();

private:
    static constexpr std::size_t kFlushAt = 1 << 16;
    Output &m_out;
    char m_delimiter;
    bool m_rowStart = true;
    std::string m_buffer;
};

} // namespace files
