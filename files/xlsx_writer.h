#pragma once
// Writing one sheet of an .xlsx workbook with Debian's libxlsxwriter, row by row (in its
// constant-memory mode, so that a sheet of 100,000 rows costs no more than one), to a named
// file: write it through files::writeNamedFile (files/write_file.h) to have it whole or not at
// all.
//
// A number is written with as many decimals shown as its text had, so that the cell shows what
// the text showed: 0,416666666666667 keeps its 15 decimals.
//   files::XlsxWriter sheet(path, "Anlage");
//   sheet.text(0, 0, "segment");
//   sheet.number(1, 3, 0.416666666666667, 15, {0xB00000, 0xF6D0D0}); // red on pale red
//   if (!sheet.close()) ... sheet.problem()

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace files {

inline constexpr std::size_t kMaxCellText = 32767; // the characters a cell of a sheet holds

// A cell's colours as 0xRRGGBB: its text's, and its fill's (0 for none).
struct CellColours {
    std::uint32_t text = 0;
    std::uint32_t fill = 0;
};

class XlsxWriter {
public:
    XlsxWriter(const std::string &path, const std::string &sheet);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    // A column's width in characters, and the first row kept in view as the rest scrolls: both
    // before the first cell is written.
    void setWidth(std::size_t column, double characters);
    void freezeFirstRow();
    // A text longer than a cell may hold (kMaxCellText characters, counted as Excel does in
    // UTF-16 code units) is cut before the character that would pass it, and noted in cuts().
    void text(std::size_t row, std::size_t column, std::string_view text, CellColours colours = {});
    // decimals: the digits shown after the decimal separator (0 to 30).
    void number(std::size_t row, std::size_t column, double value, int decimals,
                CellColours colours = {});
    // Begins the workbook's next sheet, of that name: the cells written from now on go there,
    // each sheet's rows in order as before (the sheets before it are written already).
    void nextSheet(const std::string &name);
    // Writes the workbook out. False, with problem(), where anything failed.
    bool close();
    const std::string &problem() const { return m_problem; }
    // Each text cut, in the order written: "cell G2 cut to 32767 characters, the most a cell
    // holds".
    const std::vector<std::string> &cuts() const { return m_cuts; }

private:
    void *format(int decimals, CellColours colours); // lxw_format *, nullptr for the default
    void check(int error);

    void *m_workbook; // lxw_workbook *
    void *m_sheet;    // lxw_worksheet *
    std::map<std::tuple<int, std::uint32_t, std::uint32_t>, void *> m_formats;
    std::string m_problem;
    std::vector<std::string> m_cuts;
};

} // namespace files
