// The rows of an .xlsx workbook's sheet: the workbook names its sheets and their parts (through
// its relationships), the shared strings hold the texts that cells name by number, the styles
// tell a date or a time from a number, and the sheet's part is parsed as its rows are asked for.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "files/sheet.h"
#include "files/xml_parser.h"

namespace files {

namespace {

// The small parts (relationships, the workbook, its styles) are read whole.
constexpr std::size_t kMaxSmallPart = 16 << 20;

// A whole number from 0 of an attribute; fallback where there is none, or it is no such number
// (or one too large to be an index of anything a workbook holds).
std::size_t indexOf(const char *text, std::size_t fallback = 0)
{
    // from_chars takes a leading run of digits ("12x" gives 12). A minus sign, no digits or
    // overflow gives fallback.
    if (text == nullptr)
        return fallback;
    std::size_t n = 0;
    const char *end = text + std::strlen(text);
    const auto parsed = std::from_chars(text, end, n);
    return parsed.ec == std::errc() ? n : fallback;
}

// A part's path from a relationship's target, relative to the folder of the part that names it
// ("xl/") or absolute ("/xl/worksheets/sheet1.xml").
std::string resolve(const std::string &folder, std::string_view target)
{
    // Each "../" drops the last folder of path: from "xl/worksheets/", "../sharedStrings.xml"
    // searches for a '/' before the trailing one, finds the one after "xl", and so gives
    // "xl/sharedStrings.xml". From "xl/" it leaves nothing.
    if (target.starts_with('/'))
        return std::string(target.substr(1));
    std::string path = folder;
    while (target.starts_with("../")) {
        target.remove_prefix(3);
        const std::size_t slash = path.find_last_of('/', path.size() >= 2 ? path.size() - 2 : 0);
        path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    return path + std::string(target);
}

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string relationshipsOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
    return path.substr(0, name) + "_rels/" + path.substr(name) + ".rels";
}

// Parses a part read whole; the parser's problem, or the archive's, where it fails.
bool parseWhole(ZipArchive &archive, const std::string &name, XmlParser &parser,
                std::string &problem)
{
    std::string xml;
    if (!archive.readPart(name, xml, kMaxSmallPart)) {
        problem = archive.problem();
        return false;
    }
    // A false feed still counts as success where finished() holds, so only an unfinished parse is
    // reported.
    if (!parser.feed(xml, true) && !parser.finished()) {
        problem = parser.problem();
        return false;
    }
    return true;
}

struct Relationship {
    std::string type; // its last word: "officeDocument", "worksheet", "sharedStrings", "styles"
    std::string target;
};

class RelationshipsParser final : public XmlParser {
public:
    using XmlParser::XmlParser;
    // A map keyed by Id, so the loops in open visit relationships in Id order, not document order.
    // A later Relationship with the same Id replaces an earlier one.
    std::map<std::string, Relationship> byId;

protected:
    void start(XmlName name, const char **attributes) override
    {
        if (name.local != "Relationship")
            return;
        const char *id = attribute(attributes, "Id");
        const char *type = attribute(attributes, "Type");
        const char *target = attribute(attributes, "Target");
        if (id == nullptr || type == nullptr || target == nullptr)
            return;
        const std::string_view t(type);
        // rfind's npos plus 1 wraps to 0, so a Type without '/' is kept whole.
        byId[id] = {std::string(t.substr(t.rfind('/') + 1)), target};
    }
    void end(XmlName) override {}
    void text(std::string_view) override {}
};

struct SheetEntry {
    std::string name;
    std::string relationship;
};

class WorkbookParser final : public XmlParser {
public:
    using XmlParser::XmlParser;
    std::vector<SheetEntry> sheets;
    bool date1904 = false;

protected:
    void start(XmlName name, const char **attributes) override
    {
        if (name.local == "sheet") {
            const char *sheetName = attribute(attributes, "name");
            const char *id = nullptr;
            // r:id, in the relationships' namespace (transitional or strict).
            for (const char **a = attributes; *a != nullptr; a += 2)
                if (std::string_view(*a).ends_with("relationships\x01id"))
                    id = a[1];
            if (sheetName != nullptr && id != nullptr)
                sheets.push_back({sheetName, id});
        } else if (name.local == "workbookPr") {
            const char *flag = attribute(attributes, "date1904");
            // The last workbookPr decides; only "1" or "true" set the 1904 system.
            date1904 = flag != nullptr &&
                       (std::string_view(flag) == "1" || std::string_view(flag) == "true");
        }
    }
    void end(XmlName) override {}
    void text(std::string_view) override {}
};

// Whether a number format shows a date, a time, or neither. Quoted texts, escaped characters
// and bracketed parts ([Red], [$-407], [<100]) show no date; [h], [mm], [ss] are elapsed time.
CellKind formatKind(std::string_view code)
{
    // Lowercasing first makes "YYYY" and "yyyy" count the same. "General" and "@" are numbers
    // outright.
    std::string lower(code);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (lower == "general" || lower == "@")
        return CellKind::Number;
    bool date = false;
    bool time = false;
    bool month = false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const char c = lower[i];
        if (c == '"') {
            // A quoted text is skipped to its closing quote. An unclosed quote ends the scan with
            // what came before it.
            i = lower.find('"', i + 1);
            if (i == std::string::npos)
                break;
        } else if (c == '\\' || c == '_' || c == '*') {
            // An escape, a padding or a fill takes the next character as a literal, so that
            // character is skipped: "\d" shows no day.
            ++i;
        } else if (c == '[') {
            const std::size_t close = lower.find(']', i);
            const std::string_view inside = std::string_view(lower).substr(
                i + 1, close == std::string::npos ? 0 : close - i - 1);
            // Only brackets holding nothing but h, m and s mark elapsed time. [h] and [mm] do;
            // [Red] and [$-407] do not.
            if (!inside.empty() && inside.find_first_not_of("hms") == std::string_view::npos)
                time = true;
            if (close == std::string::npos)
                break;
            i = close;
        } else if (c == ';') {
            break; // the first section decides
        } else if (c == 'y' || c == 'd') {
            date = true;
        } else if (c == 'h' || c == 's') {
            time = true;
        } else if (c == 'm') {
            month = true;
        }
    }
    // "m" is minutes beside hours or seconds, a month otherwise.
    if (month && !time)
        date = true;
    // "mm:ss" sets both month and time, so it is a time; "dd.mm.yyyy" is a date; "mm" alone counts
    // as a date.
    return date ? CellKind::Date : time ? CellKind::Time : CellKind::Number;
}

// The kinds of the built-in number formats that show dates and times.
CellKind builtInKind(std::size_t id)
{
    // Any id outside these ranges is a number, including 0, which a missing numFmtId gives.
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return CellKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return CellKind::Time;
    return CellKind::Number;
}

class StylesParser final : public XmlParser {
public:
    using XmlParser::XmlParser;
    std::vector<CellKind> kinds; // by the style's index, a cell's s

protected:
    void start(XmlName name, const char **attributes) override
    {
        // Custom formats count only once seen. An xf read before its numFmt falls back to the
        // built-in kinds.
        if (name.local == "numFmt") {
            const char *id = attribute(attributes, "numFmtId");
            const char *code = attribute(attributes, "formatCode");
            if (id != nullptr && code != nullptr)
                m_formats[indexOf(id)] = formatKind(code);
        } else if (name.local == "cellXfs") {
            m_inCellXfs = true;
        } else if (name.local == "xf" && m_inCellXfs) {
            const char *id = attribute(attributes, "numFmtId");
            const std::size_t format = indexOf(id);
            const auto custom = m_formats.find(format);
            kinds.push_back(custom != m_formats.end() ? custom->second : builtInKind(format));
        }
    }
    void end(XmlName name) override
    {
        if (name.local == "cellXfs")
            m_inCellXfs = false;
    }
    void text(std::string_view) override {}

private:
    std::map<std::size_t, CellKind> m_formats;
    bool m_inCellXfs = false;
};

// The shared strings, each the text of its <t> elements (not the phonetic runs of <rPh>),
// kept end to end in one text.
class SharedStringsParser final : public XmlParser {
public:
    using XmlParser::XmlParser;
    std::string texts;
    // Where each string ends in texts, which the part's own limit keeps within 32 bits; an
    // empty <si/> costs its 5 bytes of XML and 4 here.
    std::vector<std::uint32_t> ends;

protected:
    void start(XmlName name, const char **) override
    {
        // m_phonetic is a count, so a t stays excluded until every enclosing rPh has closed.
        if (name.local == "t" && m_phonetic == 0)
            m_inText = true;
        else if (name.local == "rPh")
            ++m_phonetic;
    }
    void end(XmlName name) override
    {
        if (name.local == "t")
            m_inText = false;
        else if (name.local == "rPh")
            --m_phonetic;
        else if (name.local == "si")
            ends.push_back(static_cast<std::uint32_t>(texts.size()));
    }
    void text(std::string_view text) override
    {
        if (m_inText)
            texts += text;
    }

private:
    bool m_inText = false;
    int m_phonetic = 0;
};

// "F7" -> column 5; false where the letters name no column of a sheet.
bool columnOf(std::string_view reference, std::size_t &column)
{
    std::size_t n = 0;
    std::size_t letters = 0;
    // The letters read as bijective base 26: "AB" is 1*26+2 = 28, column 27 counted from 0. A
    // fourth letter fails. Digits after the letters are ignored, and lower-case letters count as
    // none.
    while (letters < reference.size() && reference[letters] >= 'A' && reference[letters] <= 'Z') {
        n = n * 26 + static_cast<std::size_t>(reference[letters] - 'A' + 1);
        if (++letters > 3)
            return false;
    }
    if (letters == 0)
        return false;
    column = n - 1;
    return true;
}

// A date's serial number (days since the epoch of the workbook) as "2024-03-01", with its
// time of day where it has one; a time as "12:30:00".
std::string serialText(double serial, CellKind kind, bool date1904)
{
    using namespace std::chrono;
    // A serial that is not finite, is negative, or is past 2958466 is shown as a plain number.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return numberText(serial, '.');
    double whole = std::floor(serial);
    // The fraction is rounded to whole seconds. A fraction that rounds to 86400 moves to the next
    // day at midnight: 1.9999999 gives day 2 with no time.
    long long seconds = std::llround((serial - whole) * 86400);
    if (seconds == 86400) {
        whole += 1;
        seconds = 0;
    }
    char clock[32];
    if (kind == CellKind::Time) {
        // A time counts whole days as hours, so 1.5 prints 36:00:00, as elapsed time shows it.
        const long long total = static_cast<long long>(whole) * 86400 + seconds;
        std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                      total % 60);
        return clock;
    }
    const auto days = static_cast<int>(whole);
    year_month_day day;
    if (date1904) {
        // In the 1904 system serial 0 is 1904-01-01.
        day = year_month_day(sys_days(1904y / January / 1) + std::chrono::days(days));
    } else if (days == 60) {
        // The day that Lotus, and Excel after it, count in 1900 though it never was.
        return seconds == 0 ? "1900-02-29"
                            : "1900-02-29 " + serialText(serial - 60, CellKind::Time, false);
    } else {
        // Below 60 the count starts from 1899-12-31, so 1 is 1900-01-01 and 59 is 1900-02-28.
        // Above 60 it starts a day earlier, skipping serial 60: 61 is 1900-03-01.
        day = year_month_day(sys_days(1899y / December / (days < 60 ? 31 : 30)) +
                             std::chrono::days(days));
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    if (seconds == 0)
        return text;
    // The time of day follows the date after a space: 45352.5 gives "2024-03-01 12:00:00".
    std::snprintf(clock, sizeof clock, " %02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return std::string(text) + clock;
}

class XlsxSheet final : public SheetSource, private XmlParser {
public:
    // open runs here and reports through fail. On success it leaves the sheet's part open in the
    // archive for more() to parse.
    XlsxSheet(ZipArchive &archive, const SheetOptions &options)
        : XmlParser("the sheet"), m_archive(archive), m_separator(options.separator)
    {
        open(options.sheet);
    }

private:
    // The order matters. The workbook's relationships name the sheet's part, its styles and its
    // shared strings. The shared strings are read through the same archive open/readBlock pair as
    // the sheet, so the sheet's part is opened only after them.
    void open(const std::string &wanted)
    {
        std::string problem;
        // The workbook, where the package's relationships say it is.
        std::string workbook = "xl/workbook.xml";
        // Without _rels/.rels the workbook is taken to be xl/workbook.xml. With it, the last
        // officeDocument relationship in Id order decides.
        if (m_archive.has("_rels/.rels")) {
            RelationshipsParser package("_rels/.rels");
            if (!parseWhole(m_archive, "_rels/.rels", package, problem))
                return fail(problem);
            for (const auto &[id, relationship] : package.byId)
                if (relationship.type == "officeDocument")
                    workbook = resolve("", relationship.target);
        }
        WorkbookParser book(workbook);
        if (!parseWhole(m_archive, workbook, book, problem))
            return fail(problem);
        m_date1904 = book.date1904;
        RelationshipsParser links(relationshipsOf(workbook));
        if (!parseWhole(m_archive, relationshipsOf(workbook), links, problem))
            return fail(problem);
        const std::string folder = folderOf(workbook);

        const SheetEntry *chosen = nullptr;
        std::string names;
        for (const SheetEntry &sheet : book.sheets) {
            // An empty wanted takes the first sheet in the workbook's order; names collects every
            // sheet for the message.
            if (chosen == nullptr && (wanted.empty() || sheet.name == wanted))
                chosen = &sheet;
            names += (names.empty() ? "" : ", ") + sheet.name;
        }
        if (chosen == nullptr)
            return fail(wanted.empty() ? "its workbook has no sheet"
                                       : "no sheet '" + wanted + "' (its sheets: " + names + ")");
        m_sheet = chosen->name;
        const auto link = links.byId.find(chosen->relationship);
        if (link == links.byId.end())
            return fail("its workbook names no part for the sheet '" + m_sheet + "'");
        m_part = resolve(folder, link->second.target);
        rename(m_part);

        // Other relationship types are ignored. Without styles or shared strings, every number
        // reads plain and any cell of type s stops the sheet.
        for (const auto &[id, relationship] : links.byId) {
            const std::string path = resolve(folder, relationship.target);
            if (relationship.type == "styles") {
                StylesParser styles(path);
                if (!parseWhole(m_archive, path, styles, problem))
                    return fail(problem);
                m_styles = std::move(styles.kinds);
            } else if (relationship.type == "sharedStrings") {
                SharedStringsParser strings(path);
                // The shared strings are parsed block by block rather than read whole, so
                // kMaxSmallPart does not bound them.
                if (!m_archive.open(path))
                    return fail(m_archive.problem());
                char block[1 << 16];
                std::size_t got = 0;
                while ((got = m_archive.readBlock(block, sizeof block)) > 0)
                    if (!strings.feed(std::string_view(block, got), false))
                        return fail(strings.problem());
                // A zero from readBlock ends the loop; a problem set then means reading failed
                // rather than ended.
                if (!m_archive.problem().empty())
                    return fail(m_archive.problem());
                if (!strings.feed({}, true))
                    return fail(strings.problem());
                m_strings = std::move(strings.texts);
                m_stringEnds = std::move(strings.ends);
            }
        }
        if (!m_archive.open(m_part))
            return fail(m_archive.problem());
    }

    bool more() override
    {
        // Once m_done is set, no more blocks are parsed and no further rows come.
        if (m_done)
            return false;
        return parseBlock(m_archive, *this, m_done);
    }

    void start(XmlName name, const char **attributes) override
    {
        if (name.local == "row") {
            // A nested row neither restarts the row nor, by the depth check in end, closes it, so
            // its cells join the outer row.
            if (m_rowDepth != 0)
                return; // a row inside a row: its cells are the row's
            m_rowDepth = depth();
            const char *r = attribute(attributes, "r");
            // Without r, a row takes the next number. An r that is no number also keeps the next
            // number. An r too large to parse becomes kMaxSheetRows + 1, so the limit below stops
            // it.
            std::size_t number = m_row.number + 1;
            if (r != nullptr &&
                std::from_chars(r, r + std::strlen(r), number).ec == std::errc::result_out_of_range)
                number = kMaxSheetRows + 1;
            if (number == 0 || number > kMaxSheetRows)
                return stop(rowProblem(number));
            // Rows must rise strictly: r=3 after row 5, or a repeated r, stops the sheet.
            if (number <= m_row.number)
                return stop("row " + std::to_string(number) + " stands after row " +
                            std::to_string(m_row.number) + ", out of the sheet's order");
            m_row.number = number;
            m_row.cells.clear();
            m_rowBytes = 0;
            m_column = 0;
        } else if (name.local == "c") {
            const char *r = attribute(attributes, "r");
            // Without r, a cell takes the column after the last one. With r, it may skip ahead,
            // and the skipped columns appear when the row grows in endCell.
            std::size_t column = m_column;
            if (r != nullptr && !columnOf(r, column))
                return stop("cell " + std::string(r) +
                            " lies beyond column XFD: a sheet has at most " +
                            std::to_string(kMaxSheetColumns) + " columns");
            if (column >= kMaxSheetColumns)
                return stop("row " + std::to_string(m_row.number) +
                            " has a cell beyond column XFD: a sheet has at most " +
                            std::to_string(kMaxSheetColumns) + " columns");
            m_column = column + 1;
            m_cellColumn = column;
            const char *t = attribute(attributes, "t");
            // A cell without t is a number ("n").
            m_type = t != nullptr ? t : "n";
            const char *s = attribute(attributes, "s");
            // A missing or unreadable s gives style 0.
            m_style = indexOf(s);
            m_value.clear();
            m_inlineText.clear();
            m_formula = false;
        } else if (name.local == "f") {
            m_formula = true;
        } else if (name.local == "v") {
            m_inValue = true;
        } else if (name.local == "t" && m_type == "inlineStr") {
            m_inText = true;
        } else if (name.local == "rPh") {
            ++m_phonetic;
        }
    }

    void end(XmlName name) override
    {
        if (name.local == "v") {
            m_inValue = false;
        } else if (name.local == "t") {
            m_inText = false;
        } else if (name.local == "rPh") {
            --m_phonetic;
        } else if (name.local == "c") {
            endCell();
        } else if (name.local == "row") {
            // At a row's end, depth() is one less than it was at the row's start. So only the end
            // of the row that set m_rowDepth closes it.
            if (depth() + 1 != m_rowDepth)
                return;
            m_rowDepth = 0;
            const bool empty =
                std::all_of(m_row.cells.begin(), m_row.cells.end(),
                            [](const SheetCell &c) { return c.kind == CellKind::Empty; });
            // A row with no cells, or only empty ones, is not added. m_row.number survives the
            // move either way and is checked against the next row.
            if (!empty)
                add(std::move(m_row));
            m_row.cells.clear();
        } else if (name.local == "sheetData") {
            // Stopping with no problem ends the parse cleanly, so whatever follows sheetData is
            // not read.
            stop({}); // the rest of the part holds no cells
        }
    }

    void text(std::string_view text) override
    {
        if (m_inValue)
            m_value += text;
        else if (m_inText && m_phonetic == 0)
            m_inlineText += text;
        else
            return;
        // The limit counts the open cell's text together with the cells already kept in the row.
        // One long value therefore stops the row before it is whole.
        if (m_value.size() + m_inlineText.size() + m_rowBytes > kMaxRecordBytes)
            stop("row " + std::to_string(m_row.number) + " holds more than " +
                 std::to_string(kMaxRecordBytes >> 20) + " MiB of text, the most a row may");
    }

    void endCell()
    {
        SheetCell cell;
        // A formula with no cached value has no result to show and is Uncomputed, except in an
        // inline string.
        if (m_formula && m_value.empty() && m_type != "inlineStr") {
            cell = {CellKind::Uncomputed, {}};
        } else if (m_type == "s") {
            std::size_t index = 0;
            const auto parsed =
                std::from_chars(m_value.data(), m_value.data() + m_value.size(), index);
            // An s cell without a value is left empty. A value that is not wholly a number, or
            // that names a string past the last, stops the sheet.
            if (m_value.empty())
                return;
            if (parsed.ec != std::errc() || parsed.ptr != m_value.data() + m_value.size() ||
                index >= m_stringEnds.size())
                return stop("cell " + cellName(m_cellColumn, m_row.number) +
                            " names shared string " + m_value +
                            ", which its workbook does not have");
            // With ends {3, 3, 8}, string 1 is empty and string 2 is texts[3..8).
            const std::size_t begin = index == 0 ? 0 : m_stringEnds[index - 1];
            cell = {CellKind::Text, m_strings.substr(begin, m_stringEnds[index] - begin)};
        } else if (m_type == "inlineStr") {
            cell = {CellKind::Text, m_inlineText};
        } else if (m_type == "str") {
            cell = {CellKind::Text, m_value};
        } else if (m_type == "b") {
            if (m_value.empty())
                return;
            // Any boolean value other than "1" or "true" reads as FALSE.
            cell = {CellKind::Boolean, m_value == "1" || m_value == "true" ? "TRUE" : "FALSE"};
        } else if (m_type == "e") {
            cell = {CellKind::Error, m_value};
        } else if (m_type == "d") {
            if (m_value.empty())
                return;
            std::string iso = m_value;
            // A date cell "2024-03-01T12:00:00" becomes "2024-03-01 12:00:00".
            std::replace(iso.begin(), iso.end(), 'T', ' ');
            cell = {CellKind::Date, iso};
        } else {
            if (m_value.empty())
                return;
            const std::optional<double> value = savedNumber(m_value);
            if (!value)
                return stop(noNumber(m_cellColumn, m_row.number, m_value));
            // A style index past the styles read, or with no styles loaded, gives a plain number.
            // A date or time style turns the serial into text through serialText.
            const CellKind kind = m_style < m_styles.size() ? m_styles[m_style] : CellKind::Number;
            cell = kind == CellKind::Number ? SheetCell{kind, numberText(*value, m_separator)}
                                            : SheetCell{kind, serialText(*value, kind, m_date1904)};
        }
        // Empty text is dropped like an empty cell and takes no column.
        if (cell.kind == CellKind::Text && cell.text.empty())
            return;
        // The row's byte count is checked again here because shared strings and formatted numbers
        // add text that the text() check never saw.
        m_rowBytes += cell.text.size();
        if (m_rowBytes > kMaxRecordBytes)
            return stop("row " + std::to_string(m_row.number) + " holds more than " +
                        std::to_string(kMaxRecordBytes >> 20) + " MiB of text, the most a row may");
        // Cells are indexed by column, so the row grows to this cell's column and the columns
        // skipped stay default-built.
        if (m_row.cells.size() <= m_cellColumn)
            m_row.cells.resize(m_cellColumn + 1);
        m_row.cells[m_cellColumn] = std::move(cell);
    }

    static std::string rowProblem(std::size_t number)
    {
        return "row " + std::to_string(number) + " lies beyond row " +
               std::to_string(kMaxSheetRows) + ", the last a sheet may have";
    }

    ZipArchive &m_archive;
    char m_separator;
    bool m_date1904 = false;
    std::string m_part;
    std::vector<CellKind> m_styles;
    std::string m_strings;
    std::vector<std::uint32_t> m_stringEnds;
    bool m_done = false;

    SheetRow m_row;
    std::size_t m_rowDepth = 0; // the depth of the row being read, 0 between rows
    std::size_t m_rowBytes = 0;
    std::size_t m_column = 0;
    std::size_t m_cellColumn = 0;
    std::string m_type;
    std::size_t m_style = 0;
    std::string m_value;
    std::string m_inlineText;
    bool m_inValue = false;
    bool m_inText = false;
    bool m_formula = false; // the cell has a formula
    int m_phonetic = 0;
};

} // namespace

std::unique_ptr<SheetSource> xlsxSource(ZipArchive &archive, const SheetOptions &options)
{
    return std::make_unique<XlsxSheet>(archive, options);
}

} // namespace files
