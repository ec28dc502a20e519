/*
 * Rows collect in one string that reaches the output only once it holds kFlushAt bytes, or on
 * flush(); cell() puts a delimiter before each cell but a row's first.
 */
#include "files/csv_writer.h"

namespace files {

CsvWriter::CsvWriter(Output &out, char delimiter) : m_out(out), m_delimiter(delimiter)
{
    m_buffer.reserve(kFlushAt + 4096);
}

void CsvWriter::cell(std::string_view text)
{
    if (!m_rowStart)
        m_buffer += m_delimiter;
    m_rowStart = false;
    appendCsvCell(m_buffer, text, m_delimiter);
}

void appendCsvCell(std::string &out, std::string_view text, char delimiter)
{
    // One pass without branches over the text: most cells are numbers that need no quotes.
    bool plain = true;
    for (const char c : text)
        plain &= (c != delimiter) & (c != '"') & (c != '\n') & (c != '\r');
    if (plain) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        // Each quote is doubled inside the quotes: a"b becomes "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

bool CsvWriter::endRow()
{
    m_buffer += '\n';
    m_rowStart = true;
    // Below kFlushAt nothing is written; the output's error() reports earlier failures.
    return m_buffer.size() < kFlushAt ? m_out.error() == 0 : flush();
}

bool CsvWriter::flush()
{
    const bool ok = m_out.write(m_buffer);
    // Cleared even when the write failed, so a failed block is never written twice.
    m_buffer.clear();
    return ok;
}

} // namespace files
