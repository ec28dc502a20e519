#pragma once
// A block of cells on the clipboard as spreadsheets put it there (LibreOffice Calc, Excel):
// text with a tab between cells and a line break after each row. A cell that holds a tab, a
// line break or a quote is quoted, its quotes doubled.
//
//   formatBlock({{"S1", "75"}, {"a\tb", ""}})  ->  "S1\t75\n\"a\tb\"\t\n"
//   parseBlock("S1\t75\r\nS2\t80\r\n")         ->  {{"S1", "75"}, {"S2", "80"}}

#include <string>
#include <string_view>
#include <vector>

namespace planner {

using CellBlock = std::vector<std::vector<std::string>>;

// The rows of the text (split at "\n" or "\r\n"; the line break after the last row is no row
// of its own), each row's cells split at tabs. A cell that begins with a quote runs to its
// closing quote, holding tabs, line breaks and doubled quotes; a quote that never closes is
// taken as it stands. Rows keep their own widths. An empty text is no block.
CellBlock parseBlock(std::string_view text);

// The block as text, each row ended by "\n".
std::string formatBlock(const CellBlock &block);

} // namespace planner
