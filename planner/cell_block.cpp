#include "planner/cell_block.h"

#include "files/csv_writer.h"

namespace planner {

namespace {

// A quoted cell from text[at] (a quote): its text and where it ends (after the closing quote),
// or at == npos where the quote never closes.
std::pair<std::string, std::size_t> quotedCell(std::string_view text, std::size_t at)
{
    std::string cell;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            cell += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '"') {
            cell += '"';
            ++i;
            continue;
        }
        return {std::move(cell), i + 1};
    }
    return {{}, std::string_view::npos};
}

} // namespace

CellBlock parseBlock(std::string_view text)
{
    CellBlock block;
    if (text.empty())
        return block;
    std::vector<std::string> row;
    std::string cell;
    std::size_t i = 0;
    bool cellStart = true;
    const auto endRow = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        block.push_back(std::move(row));
        row.clear();
        cellStart = true;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (cellStart && c == '"') {
            auto [quoted, end] = quotedCell(text, i);
            // Only a quote closed right before a tab or the row's end makes a quoted cell.
            if (end != std::string_view::npos &&
                (end == text.size() || text[end] == '\t' || text[end] == '\n' ||
                 (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ||
                 (text[end] == '\r' && end + 1 == text.size()))) {
                cell = std::move(quoted);
                i = end;
                cellStart = false;
                continue;
            }
        }
        cellStart = false;
        if (c == '\t') {
            row.push_back(std::move(cell));
            cell.clear();
            cellStart = true;
            ++i;
        } else if (c == '\n') {
            endRow();
            ++i;
        } else if (c == '\r' && (i + 1 == text.size() || text[i + 1] == '\n')) {
            endRow();
            i += i + 1 < text.size() ? 2 : 1;
        } else {
            cell += c;
            ++i;
        }
    }
    // The last row, unless the text ended with its line break.
    if (!cellStart || !row.empty())
        endRow();
    return block;
}

std::string formatBlock(const CellBlock &block)
{
    std::string text;
    for (const auto &row : block) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += '\t';
            files::appendCsvCell(text, row[c], '\t');
        }
        text += '\n';
    }
    return text;
}

} // namespace planner
