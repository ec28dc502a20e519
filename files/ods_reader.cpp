// The rows of an .ods spreadsheet's sheet: content.xml holds every sheet (table:table) with its
// rows and cells; a row or a cell saved once for several alike carries how often it repeats.
// Empty rows and cells that repeat (the rest of a sheet, often to its last row and column) are
// counted, never made.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "files/sheet.h"
#include "files/xml_parser.h"

namespace files {

namespace {

constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kCalcExt =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

// Reads a repeat attribute: absent, unparsable or zero gives fallback, and a figure too large for
// size_t gives SIZE_MAX, which the callers' limits then refuse. For example "3" gives 3, and both
// "0" and "x" give 1.
std::size_t count(const char *text, std::size_t fallback = 1)
{
    if (text == nullptr)
        return fallback;
    std::size_t n = 0;
    const auto parsed = std::from_chars(text, text + std::strlen(text), n);
    if (parsed.ec == std::errc::result_out_of_range)
        return static_cast<std::size_t>(-1);
    return parsed.ec == std::errc() && n > 0 ? n : fallback;
}

// The longest duration a time cell is shown as a clock for; beyond it, and for a duration that
// is no count of time (negative, not finite), the cell keeps its text.
constexpr double kMaxDurationHours = 1e9;

// "PT12H30M00S" (or "PT36H00M00.5S") -> "12:30:00"; the text as it is where it is no duration,
// or one longer than kMaxDurationHours.
std::string durationText(std::string_view duration)
{
    double hours = 0, minutes = 0, seconds = 0;
    if (!duration.starts_with("PT"))
        return std::string(duration);
    const char *p = duration.data() + 2;
    const char *end = duration.data() + duration.size();
    while (p < end) {
        double value = 0;
        const auto parsed = std::from_chars(p, end, value);
        // Each figure must be finite, not negative and followed by a unit letter. "PT12", a figure
        // at the end without a unit, keeps its text, and so does "PT-1H".
        if (parsed.ec != std::errc() || parsed.ptr == end || !std::isfinite(value) || value < 0)
            return std::string(duration);
        if (*parsed.ptr == 'H')
            hours = std::trunc(value);
        else if (*parsed.ptr == 'M')
            minutes = std::trunc(value);
        else if (*parsed.ptr == 'S')
            seconds = value;
        else
            return std::string(duration);
        p = parsed.ptr + 1;
    }
    // In hours first, so that no figure of the file is multiplied past what a count can hold.
    if (hours + minutes / 60 + seconds / 3600 > kMaxDurationHours)
        return std::string(duration);
    // Hours and minutes were truncated as they were read, and seconds round to the nearest whole
    // second. PT36H00M00.5S gives 129600 + 0 + 1 = 129601 seconds, shown as "36:00:01". Hours
    // print with at least two digits, so a value past 99 hours still shows whole.
    const long long total = static_cast<long long>(hours) * 3600 +
                            static_cast<long long>(minutes) * 60 +
                            static_cast<long long>(seconds + 0.5);
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}

// Reads one sheet of content.xml as events: parseBlock, called from more(), feeds the parser,
// which calls start, text and end. The contents of other sheets, annotations and nested tables are
// skipped by remembering the depth of the element that opened them. A cell's text collects in
// m_cellText, and endCell puts the finished cell into m_row. When a row ends, it is queued with
// its repeat count through add, unless it is empty.
class OdsSheet final : public SheetSource, private XmlParser {
public:
    OdsSheet(PartInput &content, std::string part, const SheetOptions &options)
        : XmlParser(std::move(part)), m_archive(content), m_wanted(options.sheet),
          m_separator(options.separator)
    {
    }

private:
    bool more() override
    {
        // m_done is set when the part has ended, or when the wanted sheet has been read. The
        // missing-sheet message is given only if no table matched and no other failure was kept
        // first; it lists every name met in m_names.
        if (m_done) {
            if (!m_found && m_failure.empty())
                fail(m_wanted.empty()
                         ? "its spreadsheet has no sheet"
                         : "no sheet '" + m_wanted + "' (its sheets: " + m_names + ")");
            return false;
        }
        return parseBlock(m_archive, *this, m_done);
    }

    void start(XmlName name, const char **attributes) override
    {
        if (m_skipDepth != 0)
            return;
        if (!m_inSheet) {
            // Until the wanted sheet starts, only table elements matter. Each sheet's name is
            // collected for the message, and a table that is not wanted is skipped whole. An empty
            // m_wanted takes the first table.
            if (name.uri == kTable && name.local == "table") {
                const char *tableName = attribute(attributes, "name", kTable);
                const std::string sheetName = tableName != nullptr ? tableName : "";
                m_names += (m_names.empty() ? "" : ", ") + sheetName;
                if (m_wanted.empty() || sheetName == m_wanted) {
                    m_inSheet = true;
                    m_found = true;
                    m_sheet = sheetName;
                    // The sheet's depth lets end() tell the sheet's own closing tag apart from the
                    // tags of the rows and cells inside it.
                    m_sheetDepth = depth();
                } else {
                    m_skipDepth = depth();
                }
            }
            return;
        }
        if (name.uri == kTable && name.local == "table-row") {
            // A row's cells are rebuilt from column 0. Its number is the count of rows met so far,
            // repeats included.
            m_rowRepeat = count(attribute(attributes, "number-rows-repeated", kTable));
            m_row.cells.clear();
            m_row.number = m_nextRow;
            m_rowBytes = 0;
            m_column = 0;
        } else if (name.uri == kTable &&
                   (name.local == "table-cell" || name.local == "covered-table-cell")) {
            startCell(attributes);
        } else if (m_inCell && name.uri == kText) {
            if (name.local == "p") {
                // Paragraphs after the first are joined with "\n". m_paragraphs also decides
                // whether text() keeps anything, so character data outside any text:p is dropped.
                if (m_paragraphs++ > 0)
                    append("\n");
            } else if (name.local == "s") {
                // text:s stands for c spaces, or one space when c is absent. The count is checked
                // before the string is built, so a huge c is never allocated.
                const std::size_t spaces = count(attribute(attributes, "c", kText));
                if (spaces > kMaxRecordBytes)
                    return stop(textProblem());
                append(std::string(spaces, ' '));
            } else if (name.local == "tab") {
                append("\t");
            } else if (name.local == "line-break") {
                append("\n");
            }
        } else if (m_inCell && name.uri == kOffice && name.local == "annotation") {
            m_skipDepth = depth(); // a comment is no part of the cell's text
        } else if (name.uri == kTable && name.local == "table") {
            m_skipDepth = depth(); // a table inside a cell
        }
    }

    void end(XmlName name) override
    {
        if (m_skipDepth != 0) {
            // Only the skipped element's own end clears the skip. The starts and ends of its
            // children, which lie deeper, are passed by.
            if (depth() + 1 == m_skipDepth)
                m_skipDepth = 0;
            return;
        }
        if (!m_inSheet)
            return;
        if (depth() + 1 == m_sheetDepth) {
            // The sheet is read: what follows are other sheets.
            m_inSheet = false;
            // Reading stops as soon as the chosen sheet closes, so later sheets are never parsed.
            // m_done makes the next more() return false.
            stop({});
            m_done = true;
            return;
        }
        if (name.uri == kTable &&
            (name.local == "table-cell" || name.local == "covered-table-cell")) {
            endCell();
        } else if (name.uri == kTable && name.local == "table-row") {
            const std::size_t first = m_nextRow;
            // Every row advances the next number by its repeat, empty rows included, which keeps
            // later row numbers true. A repeat above the limit is capped at kMaxSheetRows + 1, so
            // the addition cannot wrap.
            m_nextRow = m_rowRepeat > kMaxSheetRows ? kMaxSheetRows + 1 : m_nextRow + m_rowRepeat;
            if (m_row.cells.empty())
                return; // empty rows, however many, are only counted
            // Only rows that hold cells are checked. A row at 1048570 repeated 10 times ends at
            // 1048579, past 1048576, and stops the reading.
            if (first + m_rowRepeat - 1 > kMaxSheetRows || m_rowRepeat > kMaxSheetRows)
                return stop("row " + std::to_string(std::min(m_nextRow, kMaxSheetRows + 1)) +
                            " lies beyond row " + std::to_string(kMaxSheetRows) +
                            ", the last a sheet may have");
            // m_row has been moved from, so it is reset for the next row.
            add(std::move(m_row), m_rowRepeat);
            m_row = SheetRow();
        }
    }

    void text(std::string_view text) override
    {
        if (m_skipDepth == 0 && m_inCell && m_paragraphs > 0)
            append(text);
    }

    void append(std::string_view text)
    {
        // The limit covers the whole row: the finished cells counted in m_rowBytes, plus the cell
        // being read, plus the new text.
        if (m_rowBytes + m_cellText.size() + text.size() > kMaxRecordBytes)
            return stop(textProblem());
        m_cellText += text;
    }

    std::string textProblem() const
    {
        return "row " + std::to_string(m_row.number) + " holds more than " +
               std::to_string(kMaxRecordBytes >> 20) + " MiB of text, the most a row may";
    }

    // Chooses the cell's kind from its attributes alone, before any of its text is seen. The order
    // decides: a calcext error comes first, then a formula without a saved value, then a calcext
    // boolean stored as a number, and only then office:value-type.
    void startCell(const char **attributes)
    {
        m_inCell = true;
        m_paragraphs = 0;
        m_textFromAttribute = false;
        m_cellText.clear();
        // How many neighbouring columns this cell stands for; endCell advances the column by it
        // and copies the cell that often.
        m_cellRepeat = count(attribute(attributes, "number-columns-repeated", kTable));
        const char *type = attribute(attributes, "value-type", kOffice);
        const char *extended = attribute(attributes, "value-type", kCalcExt);
        m_cell = SheetCell();
        m_value.clear();
        const std::string_view t = type != nullptr ? type : "";
        const char *number = attribute(attributes, "value", kOffice);
        const bool formula = attribute(attributes, "formula", kTable) != nullptr;
        if (extended != nullptr && std::string_view(extended) == "error") {
            m_cell.kind = CellKind::Error;
        } else if (formula &&
                   (type == nullptr || ((t == "float" || t == "percentage" || t == "currency") &&
                                        number == nullptr))) {
            m_cell.kind = CellKind::Uncomputed;
        } else if (extended != nullptr && std::string_view(extended) == "boolean" &&
                   t != "boolean") {
            // A truth value saved as the number 1 or 0: a boolean, as the .xlsx reader takes it.
            m_cell.kind = CellKind::Boolean;
            m_cell.text = number != nullptr && std::string_view(number) != "0" ? "TRUE" : "FALSE";
        } else if (t == "float" || t == "percentage" || t == "currency") {
            m_cell.kind = CellKind::Number;
            // The number is kept as written and parsed in endCell, where a bad value stops the
            // reading with the cell's name.
            m_value = number != nullptr ? number : "";
        } else if (t == "date") {
            m_cell.kind = CellKind::Date;
            const char *value = attribute(attributes, "date-value", kOffice);
            m_cell.text = value != nullptr ? value : "";
            // Every 'T' becomes a space: "2024-03-01T12:30:00" becomes "2024-03-01 12:30:00".
            std::replace(m_cell.text.begin(), m_cell.text.end(), 'T', ' ');
        } else if (t == "time") {
            m_cell.kind = CellKind::Time;
            const char *value = attribute(attributes, "time-value", kOffice);
            m_cell.text = durationText(value != nullptr ? value : "");
        } else if (t == "boolean") {
            m_cell.kind = CellKind::Boolean;
            const char *value = attribute(attributes, "boolean-value", kOffice);
            m_cell.text = value != nullptr && std::string_view(value) == "true" ? "TRUE" : "FALSE";
        } else if (t == "string") {
            m_cell.kind = CellKind::Text;
            if (const char *value = attribute(attributes, "string-value", kOffice)) {
                m_cell.text = value;
                m_textFromAttribute = true; // its text, not the paragraphs'
            }
        }
    }

    void endCell()
    {
        m_inCell = false;
        const std::size_t column = m_column;
        // The column advances by the repeat even for cells that stay empty, so a later cell lands
        // in its true column. An empty cell repeated 3 times puts the next cell at column 3, which
        // is D.
        m_column = m_cellRepeat > kMaxSheetColumns ? kMaxSheetColumns + 1 : m_column + m_cellRepeat;
        SheetCell cell = std::move(m_cell);
        // A text cell takes its paragraphs only when it had no string-value. An error cell always
        // takes its paragraphs, such as "#DIV/0!".
        if (cell.kind == CellKind::Text && !m_textFromAttribute)
            cell.text = std::move(m_cellText);
        else if (cell.kind == CellKind::Error)
            cell.text = std::move(m_cellText);
        else if (cell.kind == CellKind::Number) {
            const std::optional<double> value = savedNumber(m_value);
            // An unparsable office:value stops the reading with a message naming the cell and
            // showing the value.
            if (!value)
                return stop(noNumber(column, m_row.number, m_value));
            cell.text = numberText(*value, m_separator);
        } else if (cell.kind == CellKind::Empty && !m_cellText.empty()) {
            cell = {CellKind::Text, std::move(m_cellText)}; // text without a value type
        }
        if (cell.kind == CellKind::Empty || (cell.kind == CellKind::Text && cell.text.empty()))
            return; // empty cells, however many, are only counted
        // A value at column 16380 repeated 5 times would reach 16385, past 16384, so the reading
        // stops.
        if (column + m_cellRepeat > kMaxSheetColumns || m_cellRepeat > kMaxSheetColumns)
            return stop("row " + std::to_string(m_row.number) +
                        " has a cell beyond column XFD: a sheet has at most " +
                        std::to_string(kMaxSheetColumns) + " columns");
        // Each copy of a repeated cell counts toward the row's text.
        m_rowBytes += cell.text.size() * m_cellRepeat;
        if (m_rowBytes > kMaxRecordBytes)
            return stop(textProblem());
        // Resizing fills any gap before this cell with empty cells. Columns only grow within a
        // row, so the resize never drops a cell.
        m_row.cells.resize(column + m_cellRepeat);
        for (std::size_t i = 0; i < m_cellRepeat; ++i)
            m_row.cells[column + i] = cell;
    }

    PartInput &m_archive; // the content's part
    std::string m_wanted;
    char m_separator;
    std::string m_names; // the sheets passed, for a message
    // Set by more() when the part ends, and by end() when the chosen sheet has been read.
    bool m_done = false;
    bool m_inSheet = false;
    bool m_found = false;
    std::size_t m_sheetDepth = 0;
    // 0 means that nothing is being skipped.
    std::size_t m_skipDepth = 0; // the depth of an element whose contents are skipped

    SheetRow m_row;
    // The number the next row starts with. Once past kMaxSheetRows it stays at kMaxSheetRows + 1.
    std::size_t m_nextRow = 1;
    std::size_t m_rowRepeat = 1;
    // The text of the row's finished cells, repeats counted, held to kMaxRecordBytes.
    std::size_t m_rowBytes = 0;
    std::size_t m_column = 0;
    bool m_inCell = false;
    std::size_t m_cellRepeat = 1;
    SheetCell m_cell;
    // A number cell's office:value as it was written, until endCell parses it.
    std::string m_value;
    std::string m_cellText;
    // The text:p elements begun in the current cell. While it is zero, text() keeps nothing.
    int m_paragraphs = 0;
    bool m_textFromAttribute = false;
};

} // namespace

std::unique_ptr<SheetSource> odsSource(PartInput &content, std::string part,
                                       const SheetOptions &options)
{
    return std::make_unique<OdsSheet>(content, std::move(part), options);
}

} // namespace files
