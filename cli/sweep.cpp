/*
 * Writes a sweep as CSV. writeSweep computes each value's page answer and hands its cells to
 * CsvWriter, which appends them to one buffer and writes it out once a row ends at 64 KiB or more,
 * and again at the end. Each row is a run of cell calls closed by endRow, and the row-start flag
 * decides where a delimiter goes.
 */
#include "cli/sweep.h"

#include "cli/fields.h"

namespace cli {

namespace {

class CsvWriter {
public:
    CsvWriter(std::FILE *out, char delimiter) : m_out(out), m_delimiter(delimiter)
    {
        // The room beyond kFlushAt leaves space for the row that crosses it.
        m_buffer.reserve(kFlushAt + 4096);
    }

    void cell(std::string_view text)
    {
        if (!m_rowStart)
            m_buffer += m_delimiter;
        m_rowStart = false;
        // A cell is quoted only when it holds a quote, CR, LF or the delimiter, and each quote
        // inside is doubled: a"b becomes "a""b".
        if (text.find_first_of(std::string_view("\"\r\n", 3)) == std::string_view::npos &&
            text.find(m_delimiter) == std::string_view::npos) {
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

    bool endRow()
    {
        m_buffer += '\n';
        m_rowStart = true;
        // A flush happens only once the buffer reaches kFlushAt; false means the write or fflush
        // failed.
        return m_buffer.size() < kFlushAt || flush();
    }

    bool flush()
    {
        const bool ok = std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) == m_buffer.size();
        // The buffer is cleared even after a failed write.
        m_buffer.clear();
        return ok && std::fflush(m_out) == 0;
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;
    std::FILE *m_out;
    char m_delimiter;
    bool m_rowStart = true;
    std::string m_buffer;
};

} // namespace

bool writeSweep(Page page, std::string_view resistance, std::string_view capacitance,
                const DecimalRange &range, char separator, std::FILE *out)
{
    // With ',' as the decimal separator the cells are split by ';', so a value such as 1,5 stays
    // one cell.
    CsvWriter csv(out, separator == ',' ? ';' : ',');
    const auto fields = pageFields(page);
    csv.cell(page == Page::Length ? "meters" : "length");
    for (const bus::Field field : fields)
        csv.cell(namesOf(field).key);
    csv.cell("status");
    csv.cell("message");
    if (!csv.endRow())
        return false;

    for (std::int64_t i = 0; i < range.count(); ++i) {
        const std::string value = range.text(i, separator);
        const PageAnswer answer = answerPage(page, {resistance, capacitance, value}, separator);
        csv.cell(value);
        for (std::size_t f = 0; f < fields.size(); ++f)
            csv.cell(f < answer.written ? std::string_view(answer.texts[f]) : std::string_view());
        csv.cell(statusName(answer.outcome.status));
        csv.cell(answer.outcome.message);
        if (!csv.endRow())
            return false;
    }
    return csv.flush();
}

} // namespace cli
