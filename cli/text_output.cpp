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
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void writeAlignedTable(const std::vector<std::vector<std::string>> &rows, files::Output &out)
{
    if (rows.empty())
        return;
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto &row : rows)
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(row[i]));
    std::string text;
    for (const auto &row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            if (i + 1 < row.size())
                line.append(widths[i] - displayWidth(row[i]) + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + '\n';
        if (text.size() >= 1 << 16) {
            out.write(text);
            text.clear();
        }
    }
    out.write(text);
}

} // namespace cli
