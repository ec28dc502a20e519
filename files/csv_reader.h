#pragma once
// Reading CSV in the dialect of files/csv_writer.h, one record at a time, from an input
// (files/input.h), a file descriptor or a text in memory: cells separated by the delimiter, a
// quoted cell may hold the delimiter, line breaks and doubled quotes (RFC 4180); records end in
// "\n" or "\r\n". A quote inside an unquoted cell is taken as it stands. Nothing is trimmed: a
// cell is a text exactly as a field would hold it.
//   reading "a;\"b;c\"\n\"x\"\"y\";\n" with ';'  ->  {"a", "b;c"}, {"x\"y", ""}
//
// A record holds at most kMaxRecordBytes bytes (its line end aside) and kMaxCells cells; where one
// would hold more, reading stops there (limitPassed() says which, error() is EFBIG), so that a file
// of one endless line costs no more memory than the limit.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/input.h"

namespace files {

inline constexpr std::size_t kMaxRecordBytes = 1 << 20;
inline constexpr std::size_t kMaxCells = 16384;

class CsvReader {
public:
    enum class Limit { None, RecordBytes, Cells };

    CsvReader(Input &input, char delimiter) : m_input(&input), m_delimiter(delimiter) {}
    CsvReader(int fd, char delimiter);
    // Reads the text as the whole input; the text must outlive the reader.
    CsvReader(std::string_view text, char delimiter);

    // Reads the next record into cells. False at the end of the input, and when reading fails
    // (error() then holds the errno) or a limit is passed.
    bool next(std::vector<std::string> &cells);
    // The same, and the record's bytes as they stand in the input, line end included.
    bool next(std::vector<std::string> &cells, std::string &raw);

    // The delimiter of the records read from now on.
    void setDelimiter(char delimiter) { m_delimiter = delimiter; }
    // Whether a lone "\r" ends a record (and a line) too, as the CSV of old Mac programs ends
    // its lines; not where a file has any "\n", whose "\r" is a cell's character.
    void setLoneCrEndsLine(bool ends) { m_loneCr = ends; }
    char delimiter() const { return m_delimiter; }

    // The line on which the last record began, from 1.
    std::size_t line() const { return m_recordLine; }
    // Whether the last record was an empty line.
    bool blank() const { return m_blank; }
    // Whether the last record ended inside a quoted cell (at the end of the input, or where it
    // passed a limit): a quote never closed, which took the rest of the input into its cell.
    bool unterminated() const { return m_unterminated; }
    // The line on which that quote opened.
    std::size_t quoteLine() const { return m_quoteLine; }
    // The line on which the last record ended, its line end aside: line() for a record of one
    // line, the input's last line for a quote never closed.
    std::size_t endLine() const { return m_endLine; }
    // The limit the record at line() passed, Limit::None while none was.
    Limit limitPassed() const { return m_limit; }
    int error() const;

private:
    bool ensure(std::size_t count);  // at least count bytes buffered, unless the input ends
    int peek(std::size_t ahead = 0); // a byte to come, or -1 past the end (or a failure)
    int take();                      // the same, taken
    bool takeLineEnd();
    bool read(std::vector<std::string> &cells);

    std::unique_ptr<Input> m_ownInput; // where the reader was made for a file descriptor
    Input *m_input;
    char m_delimiter;
    bool m_loneCr = false;
    std::string m_buffer;
    std::size_t m_pos = 0;
    bool m_atEnd = false;
    std::size_t m_line = 1;
    bool m_lineEnded = false; // the last byte taken ended a line
    std::size_t m_endLine = 0;
    std::size_t m_recordLine = 0;
    std::size_t m_recordBytes = 0;
    std::string *m_raw = nullptr; // where the bytes taken go, while a caller wants them
    bool m_blank = false;
    bool m_unterminated = false;
    std::size_t m_quoteLine = 0;
    Limit m_limit = Limit::None;
};

} // namespace files
