#pragma once
// Reading CSV in the dialect of files/csv_writer.h, one record at a time, from a file descriptor
// or a text in memory:
// cells separated by the delimiter, a quoted cell may hold the delimiter, line breaks and doubled
// quotes (RFC 4180); records end in "\n" or "\r\n". A quote inside an unquoted cell is taken as
// it stands. Nothing is trimmed: a cell is a text exactly as a field would hold it.
//   reading "a;\"b;c\"\n\"x\"\"y\";\n" with ';'  ->  {"a", "b;c"}, {"x\"y", ""}

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace files {

class CsvReader {
public:
    CsvReader(int fd, char delimiter) : m_fd(fd), m_delimiter(delimiter) {}
    // Reads the text as the whole input.
    CsvReader(std::string_view text, char delimiter)
        : m_fd(-1), m_delimiter(delimiter), m_buffer(text), m_atEnd(true)
    {
    }

    // Reads the next record into cells. False at the end of the input, and when reading fails
    // (error() then holds the errno).
    bool next(std::vector<std::string> &cells);

    // The line on which the last record began, from 1.
    std::size_t line() const { return m_recordLine; }
    // Whether the last record was an empty line.
    bool blank() const { return m_blank; }
    // Whether the last record ended inside a quoted cell (at the end of the input): a quote
    // never closed, which took the rest of the input into its cell.
    bool unterminated() const { return m_unterminated; }
    // The line on which that quote opened.
    std::size_t quoteLine() const { return m_quoteLine; }
    int error() const { return m_error; }

private:
    bool ensure(std::size_t count);  // at least count bytes buffered, unless the input ends
    int peek(std::size_t ahead = 0); // a byte to come, or -1 past the end (or a failure)
    int take();                      // the same, taken
    bool takeLineEnd();

    int m_fd;
    char m_delimiter;
    std::string m_buffer;
    std::size_t m_pos = 0;
    bool m_atEnd = false;
    std::size_t m_line = 1;
    std::size_t m_recordLine = 0;
    bool m_blank = false;
    bool m_unterminated = false;
    std::size_t m_quoteLine = 0;
    int m_error = 0;
};

} // namespace files
