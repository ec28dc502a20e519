/*
 * Writes spreadsheet cells into an .xlsx workbook through libxlsxwriter, one sheet after another.
 * The workbook is opened in its constant-memory mode, so each sheet's rows must come in order.
 * Every write first checks m_problem, and check() keeps only the first library error, so after any
 * failure the later cells are skipped and close() reports what failed first. Cell formats are made
 * once for each set of decimals and colours and shared from m_formats. close() writes the file out
 * and frees the workbook, and the destructor calls it when the caller has not.
 */
#include "files/xlsx_writer.h"

#include <xlsxwriter.h>

#include "files/sheet.h"

namespace files {

namespace {

lxw_workbook *book(void *p)
{
    return static_cast<lxw_workbook *>(p);
}

lxw_worksheet *sheetOf(void *p)
{
    return static_cast<lxw_worksheet *>(p);
}

// The longest start of text that a cell holds, cut before a character: Excel counts a cell's
// characters in UTF-16 code units, so one beyond U+FFFF (four bytes of UTF-8) counts twice.
std::string_view fitted(std::string_view text)
{
    // Every UTF-8 character takes at least as many bytes as it counts in UTF-16 units, so a text
    // of at most kMaxCellText bytes fits as it is.
    if (text.size() <= kMaxCellText)
        return text; // no more characters than bytes, and no more units than bytes
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes (10xxxxxx) belong to the character already counted.
        if ((byte & 0xC0) == 0x80)
            continue;
        // Only a four-byte lead (0xF0 and above) stands for a character past U+FFFF, which Excel
        // counts as two units. Two- and three-byte characters count one. For example, 16384
        // four-byte characters make 65536 bytes: after 16383 of them units is 32766, the next
        // would reach 32768, and the text is cut at byte 65532.
        const std::size_t width = byte >= 0xF0 ? 2 : 1;
        if (units + width > kMaxCellText)
            return text.substr(0, i);
        units += width;
    }
    return text;
}

} // namespace

XlsxWriter::XlsxWriter(const std::string &path, const std::string &sheet)
{
    // The options turn constant-memory mode on, give no temporary directory and turn ZIP64 on.
    lxw_workbook_options options{LXW_TRUE, nullptr, LXW_TRUE};
    m_workbook = workbook_new_opt(path.c_str(), &options);
    m_sheet =
        m_workbook != nullptr ? workbook_add_worksheet(book(m_workbook), sheet.c_str()) : nullptr;
    // This also covers a workbook that could not be created, since m_sheet is then left null.
    if (m_sheet == nullptr)
        m_problem = "the workbook cannot be made";
}

XlsxWriter::~XlsxWriter()
{
    // A workbook that was never closed is still written out here, but its result is lost: call
    // close() to learn it.
    if (m_workbook != nullptr)
        close();
}

void XlsxWriter::check(int error)
{
    // Only the first error is kept, so the message names the cause and not its consequences.
    if (error != LXW_NO_ERROR && m_problem.empty())
        m_problem = lxw_strerror(static_cast<lxw_error>(error));
}

void *XlsxWriter::format(int decimals, CellColours colours)
{
    // Null lets libxlsxwriter use its default format for a plain cell.
    if (decimals <= 0 && colours.text == 0 && colours.fill == 0)
        return nullptr;
    // operator[] inserts a null entry for a new key, which is then filled in below. Text cells ask
    // with decimals 0, so they share the entry of whole numbers in the same colours.
    auto &found = m_formats[{decimals, colours.text, colours.fill}];
    if (found == nullptr) {
        lxw_format *f = workbook_add_format(book(m_workbook));
        // For example, 3 decimals give the number format "0.000".
        if (decimals > 0)
            format_set_num_format(
                f, ("0." + std::string(static_cast<std::size_t>(decimals), '0')).c_str());
        if (colours.text != 0)
            format_set_font_color(f, colours.text);
        if (colours.fill != 0)
            format_set_bg_color(f, colours.fill);
        found = f;
    }
    return found;
}

void XlsxWriter::setWidth(std::size_t column, double characters)
{
    if (m_sheet != nullptr)
        check(worksheet_set_column(sheetOf(m_sheet), static_cast<lxw_col_t>(column),
                                   static_cast<lxw_col_t>(column), characters, nullptr));
}

void XlsxWriter::freezeFirstRow()
{
    if (m_sheet != nullptr)
        worksheet_freeze_panes(sheetOf(m_sheet), 1, 0);
}

void XlsxWriter::text(std::size_t row, std::size_t column, std::string_view text,
                      CellColours colours)
{
    // Once a problem is recorded, no more cells are written.
    if (m_sheet == nullptr || !m_problem.empty())
        return;
    const std::string cell(fitted(text));
    // A shorter result means fitted() cut the text. The row is named counting from 1, as a sheet
    // shows it.
    if (cell.size() < text.size())
        m_cuts.push_back("cell " + cellName(column, row + 1) + " cut to " +
                         std::to_string(kMaxCellText) + " characters, the most a cell holds");
    check(worksheet_write_string(sheetOf(m_sheet), static_cast<lxw_row_t>(row),
                                 static_cast<lxw_col_t>(column), cell.c_str(),
                                 static_cast<lxw_format *>(format(0, colours))));
}

void XlsxWriter::number(std::size_t row, std::size_t column, double value, int decimals,
                        CellColours colours)
{
    if (m_sheet == nullptr || !m_problem.empty())
        return;
    check(worksheet_write_number(sheetOf(m_sheet), static_cast<lxw_row_t>(row),
                                 static_cast<lxw_col_t>(column), value,
                                 static_cast<lxw_format *>(format(decimals, colours))));
}

void XlsxWriter::nextSheet(const std::string &name)
{
    if (m_workbook == nullptr || !m_problem.empty())
        return;
    // The new sheet replaces the current one. If it cannot be made, m_sheet becomes null and later
    // cell writes do nothing.
    m_sheet = workbook_add_worksheet(book(m_workbook), name.c_str());
    if (m_sheet == nullptr)
        m_problem = "the workbook's sheet '" + name + "' cannot be made";
}

bool XlsxWriter::close()
{
    if (m_workbook == nullptr)
        return m_problem.empty();
    // workbook_close frees the workbook whether it succeeds or not, so both pointers are cleared.
    // A second close() or the destructor then only returns the same result.
    check(workbook_close(book(m_workbook)));
    m_workbook = nullptr;
    m_sheet = nullptr;
    return m_problem.empty();
}

} // namespace files
