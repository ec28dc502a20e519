#include "files/csv_reader.h"

#include <cerrno>

namespace files {

CsvReader::CsvReader(int fd, char delimiter)
    : m_ownInput(std::make_unique<FdInput>(fd)), m_input(m_ownInput.get()), m_delimiter(delimiter)
{
}

CsvReader::CsvReader(std::string_view text, char delimiter)
    : m_ownInput(std::make_unique<StringInput>(text)), m_input(m_ownInput.get()),
      m_delimiter(delimiter)
{
}

int CsvReader::error() const
{
    return m_limit != Limit::None ? EFBIG : m_input->error();
}

bool CsvReader::ensure(std::size_t count)
{
    while (m_buffer.size() - m_pos < count && !m_atEnd) {
        m_buffer.erase(0, m_pos);
        m_pos = 0;
        const std::size_t kept = m_buffer.size();
        m_buffer.resize(kept + (1 << 16));
        const std::size_t got = m_input->read(m_buffer.data() + kept, 1 << 16);
        if (got == 0)
            m_atEnd = true;
        m_buffer.resize(kept + got);
    }
    return m_buffer.size() - m_pos >= count;
}

int CsvReader::peek(std::size_t ahead)
{
    // Buffered already, as every byte but those at a block's end is: no call to ensure.
    if (m_buffer.size() - m_pos > ahead)
        return static_cast<unsigned char>(m_buffer[m_pos + ahead]);
    if (!ensure(ahead + 1))
        return -1;
    return static_cast<unsigned char>(m_buffer[m_pos + ahead]);
}

int CsvReader::take()
{
    const int c = peek();
    if (c >= 0) {
        ++m_pos;
        ++m_recordBytes;
        m_lineEnded = c == '\n' || (c == '\r' && m_loneCr && peek() != '\n');
        if (m_lineEnded)
            ++m_line;
        if (m_raw != nullptr)
            *m_raw += static_cast<char>(c);
    }
    return c;
}

// Takes the end of a record, "\n" or "\r\n", where it stands; false where none does (a lone
// '\r' is a character of the cell, unless it ends lines).
bool CsvReader::takeLineEnd()
{
    if (peek() == '\n' || (peek() == '\r' && peek(1) == '\n')) {
        if (peek() == '\r')
            take();
        take();
        return true;
    }
    if (m_loneCr && peek() == '\r') {
        take();
        return true;
    }
    return false;
}

bool CsvReader::next(std::vector<std::string> &cells)
{
    const bool got = read(cells);
    m_endLine = m_line - (m_lineEnded ? 1 : 0);
    return got;
}

bool CsvReader::next(std::vector<std::string> &cells, std::string &raw)
{
    raw.clear();
    m_raw = &raw;
    const bool got = read(cells);
    m_raw = nullptr;
    m_endLine = m_line - (m_lineEnded ? 1 : 0);
    return got;
}

bool CsvReader::read(std::vector<std::string> &cells)
{
    cells.clear();
    m_recordLine = m_line;
    m_recordBytes = 0;
    m_unterminated = false;
    if (m_limit != Limit::None || peek() < 0)
        return false;
    m_blank = takeLineEnd();
    if (m_blank) {
        cells.emplace_back();
        return true;
    }
    std::string cell;
    bool quoted = false;   // inside a quoted part of the cell
    bool cellStart = true; // nothing of the cell read yet
    for (;;) {
        if (!quoted && takeLineEnd())
            break;
        const int c = take();
        if (c < 0) {
            m_unterminated = quoted;
            break;
        }
        if (m_recordBytes > kMaxRecordBytes) {
            m_limit = Limit::RecordBytes;
            m_unterminated = quoted;
            cells.clear();
            return false;
        }
        const char ch = static_cast<char>(c);
        if (quoted) {
            if (ch == '"' && peek() == '"') {
                take();
                cell += '"';
            } else if (ch == '"') {
                quoted = false;
            } else {
                cell += ch;
            }
        } else if (ch == '"' && cellStart) {
            quoted = true;
            m_quoteLine = m_line;
            cellStart = false;
        } else if (ch == m_delimiter) {
            if (cells.size() + 1 >= kMaxCells) {
                m_limit = Limit::Cells;
                cells.clear();
                return false;
            }
            cells.push_back(std::move(cell));
            cell.clear();
            cellStart = true;
        } else {
            // The rest of an unquoted run at once, up to a delimiter or a line's end (a lone
            // '\r' goes on one byte at a time); a quote there is taken as it stands.
            std::size_t end = m_pos;
            while (end < m_buffer.size() && m_buffer[end] != m_delimiter && m_buffer[end] != '\n' &&
                   m_buffer[end] != '\r')
                ++end;
            cell += ch;
            cell.append(m_buffer, m_pos, end - m_pos);
            if (m_raw != nullptr)
                m_raw->append(m_buffer, m_pos, end - m_pos);
            m_recordBytes += end - m_pos;
            m_pos = end;
            cellStart = false;
            if (m_recordBytes > kMaxRecordBytes) {
                m_limit = Limit::RecordBytes;
                cells.clear();
                return false;
            }
        }
    }
    cells.push_back(std::move(cell));
    return true;
}

} // namespace files
