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
    // One pass without branches over the text: most cells are numbers that need no quotes.
    const char delimiter = m_delimiter;
    bool plain = true;
    for (const char c : text)
        plain &= (c != delimiter) & (c != '"') & (c != '\n') & (c != '\r');
    if (plain) {
        m_buffer += text;
        return;
    }
    m_buffer += '"';
    for (const char c : text) {
        if (c == '"')
            m_buffer += '"';
        m_buffer += c;
    }
    m_buffer += '"';
}

bool CsvWriter::endRow()
{
    m_buffer += '\n';
    m_rowStart = true;
    return m_buffer.size() < kFlushAt ? m_out.error() == 0 : flush();
}

bool CsvWriter::flush()
{
    const bool ok = m_out.write(m_buffer);
    m_buffer.clear();
    return ok;
}

} // namespace files
