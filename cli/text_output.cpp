/*
 * Formats results and tables as plain text. appendResultLines writes one label, value and unit
 * line per written result. writeAlignedTable and AlignedTable both find every column's width over
 * all rows before appendAligned lays out any line, and they write the text in blocks of 64 KiB.
 * AlignedTable keeps the first kHeldRows rows in memory and spools later ones to a temporary file
 * as tab-separated lines, which write reads back once the widths are final.
 */
#include "cli/text_output.h"

#include <algorithm>

namespace cli {

void appendResultLines(const plan::PageAnswer &answer, std::string &out)
{
    for (std::size_t i = 0; i < answer.written(); ++i) {
        const bus::ResultField &result = answer.page().results[i];
        out += result.label;
        // Labels such as "300 Bits/s" stand beside their field in the window; here the colon
        // keeps label and value apart.
        if (out.back() != ':')
            out += ':';
        out += ' ';
        out += answer.text(i);
        if (!result.unit.empty()) {
            out += ' ';
            out += result.unit;
        }
        out += '\n';
    }
}

std::size_t displayWidth(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte 'ä'
        // counts once.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

namespace {

void appendAligned(const std::vector<std::string> &row, const std::vector<std::size_t> &widths,
                   std::string &text)
{
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        line += row[i];
        if (i + 1 < row.size())
            line.append(widths[i] - displayWidth(row[i]) + 2, ' ');
    }
    // Empty trailing cells would leave padding at the line's end, so it is trimmed.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    text += line + '\n';
}

void widen(const std::vector<std::string> &row, std::vector<std::size_t> &widths)
{
    // A row longer than those before adds columns, and each new column starts at width 0.
    if (widths.size() < row.size())
        widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i)
        widths[i] = std::max(widths[i], displayWidth(row[i]));
}

} // namespace

void writeAlignedTable(const std::vector<std::vector<std::string>> &rows, files::Output &out)
{
    if (rows.empty())
        return;
    std::vector<std::size_t> widths;
    for (const auto &row : rows)
        widen(row, widths);
    std::string text;
    for (const auto &row : rows) {
        appendAligned(row, widths, text);
        // The block is written once it reaches 64 KiB, so the whole table's text is never built at
        // once.
        if (text.size() >= 1 << 16) {
            out.write(text);
            text.clear();
        }
    }
    out.write(text);
}

AlignedTable::AlignedTable() = default;

AlignedTable::~AlignedTable()
{
    if (m_spool != nullptr)
        std::fclose(m_spool);
}

void AlignedTable::add(std::vector<std::string> row)
{
    // Widths count every row, spooled ones too, because widen runs before the row is kept or
    // spooled.
    widen(row, m_widths);
    if (m_rows.size() < kHeldRows) {
        m_rows.push_back(std::move(row));
        return;
    }
    // The temporary file is opened at the first row past kHeldRows. After any failure later rows
    // are dropped, but their widths still count.
    if (m_spool == nullptr && !m_failed) {
        m_spool = std::tmpfile();
        m_failed = m_spool == nullptr;
    }
    if (m_failed)
        return;
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i != 0)
            line += '\t';
        line += row[i];
    }
    line += '\n';
    m_failed = std::fwrite(line.data(), 1, line.size(), m_spool) != line.size();
}

bool AlignedTable::write(files::Output &out)
{
    std::string text;
    const auto flushed = [&] {
        if (text.size() >= 1 << 16) {
            out.write(text);
            text.clear();
        }
    };
    for (const auto &row : m_rows) {
        appendAligned(row, m_widths, text);
        flushed();
    }
    if (m_spool != nullptr && !m_failed) {
        // The spool is flushed and rewound before it is read back from its start.
        m_failed = std::fflush(m_spool) != 0 || std::fseek(m_spool, 0, SEEK_SET) != 0;
        std::vector<std::string> row;
        std::string line;
        // A row is rebuilt at each newline. add ends every spooled line with one, so no bytes are
        // left over.
        for (int c; !m_failed && (c = std::fgetc(m_spool)) != EOF;) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            row.clear();
            // Splits the line at tabs: a line with no tab gives one cell, and an empty line gives
            // one empty cell.
            for (std::size_t at = 0;;) {
                const std::size_t tab = line.find('\t', at);
                row.push_back(line.substr(at, tab - at));
                if (tab == std::string::npos)
                    break;
                at = tab + 1;
            }
            line.clear();
            appendAligned(row, m_widths, text);
            flushed();
        }
        m_failed = m_failed || std::ferror(m_spool) != 0;
    }
    // Rows held in memory are written even when the spool failed, and only the result reports the
    // loss.
    out.write(text);
    return !m_failed;
}

} // namespace cli
