/*
 * Writes a judged plant as CSV, JSON Lines, an aligned text table or an XLSX workbook. Each writer
 * is driven as begin with the layout and the plant's columns, segment once per judged row, then
 * end with the plant's verdict, which returns whether writing went through. begin places the
 * columns for its format with plan::placeColumns, and segment fills the cells for them with
 * plan::answerCells. The text and XLSX writers also feed each segment to plan::BusSummaries and
 * add a buses' table or sheet when there are buses. planWriter builds a writer from a format.
 */
#include "cli/plan_writers.h"

#include <algorithm>
#include <charconv>

#include "bus/conversions.h"
#include "cli/json_writer.h"
#include "cli/text_output.h"
#include "files/csv_writer.h"
#include "files/sheet.h"
#include "plan/bus_summary.h"
#include "plan/verdict_words.h"

namespace cli {

namespace {

class CsvPlanWriter final : public PlanWriter {
public:
    CsvPlanWriter(files::Output &out, char separator) : m_csv(out, files::csvDelimiter(separator))
    {
    }
    void begin(const plan::PlanLayout &layout, const plan::PlantColumns &columns) override
    {
        // The placed columns fix both the header's keys and the order in which answerCells fills
        // the cells.
        m_columns = plan::placeColumns(plan::kCsv, layout, columns);
        for (const plan::PlacedColumn &column : m_columns)
            m_csv.cell(column.key);
        m_csv.endRow();
    }
    void segment(const plan::JudgedSegment &judged) override
    {
        // m_cells is a member, so its storage is reused from row to row.
        plan::answerCells(judged, m_columns, m_cells);
        for (const std::string &cell : m_cells)
            m_csv.cell(cell);
        m_csv.endRow();
    }
    bool end(const plan::PlantVerdict &) override
    {
        m_csv.flush();
        return true;
    }

private:
    files::CsvWriter m_csv;
    std::vector<plan::PlacedColumn> m_columns;
    std::vector<std::string> m_cells;
};

class JsonPlanWriter final : public PlanWriter {
public:
    explicit JsonPlanWriter(files::Output &out) : m_out(out) {}
    void begin(const plan::PlanLayout &layout, const plan::PlantColumns &columns) override
    {
        // Nothing is written at begin: JSON Lines has no header, and the keys go into every
        // object.
        m_columns = plan::placeColumns(plan::kJson, layout, columns);
    }
    void segment(const plan::JudgedSegment &judged) override
    {
        plan::answerCells(judged, m_columns, m_cells);
        JsonObjectWriter writer(m_buffer, &m_out);
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            writer.member(m_columns[i].key, m_cells[i]);
        writer.close();
        m_buffer += '\n';
        // The buffer is written once it reaches 64 KiB (1 << 16 bytes).
        if (m_buffer.size() >= 1 << 16)
            flush();
    }
    // The first plan::PlantVerdict::kFailingNames failing names; where more fail,
    // "failing_more" counts the rest.
    bool end(const plan::PlantVerdict &plant) override
    {
        m_buffer += R"({"plant":{"highest_rate":)";
        const bus::Rate *rate = plant.highestRate();
        // An empty string stands for no rate at which every segment works.
        appendJsonString(m_buffer, rate != nullptr ? plan::rateKey(*rate) : std::string());
        m_buffer += R"(,"failing":[)";
        bool first = true;
        for (const std::string &name : plant.failing()) {
            if (!first)
                m_buffer += ',';
            first = false;
            appendJsonString(m_buffer, name, &m_out);
        }
        m_buffer += ']';
        // Example: with 12 segments failing at the next rate and 10 of them named,
        // "failing_more":2 follows the list.
        if (const std::size_t failing = plant.tally().failingAtNext();
            failing > plant.failing().size())
            m_buffer += R"(,"failing_more":)" + std::to_string(failing - plant.failing().size());
        m_buffer += "}}\n";
        flush();
        return true;
    }

private:
    void flush()
    {
        m_out.write(m_buffer);
        m_buffer.clear();
    }
    files::Output &m_out;
    std::vector<plan::PlacedColumn> m_columns;
    std::vector<std::string> m_cells;
    std::string m_buffer;
};

// An aligned table for a terminal: the inputs, the verdict at each rate in words and the
// highest rate, then the buses' table where the plant has buses of two or more segments, then
// the plant's verdict. Where the layout carries the master's capacity, the
// distribution or measured values, the table shows them too.
class TextPlanWriter final : public PlanWriter {
public:
    explicit TextPlanWriter(files::Output &out) : m_out(out) {}
    void begin(const plan::PlanLayout &layout, const plan::PlantColumns &columns) override
    {
        m_columns = plan::placeColumns(plan::kText, layout, columns);
        std::vector<std::string> header;
        for (const plan::PlacedColumn &column : m_columns)
            header.push_back(column.heading);
        m_table.add(std::move(header));
    }
    void segment(const plan::JudgedSegment &judged) override
    {
        std::vector<std::string> row;
        plan::answerCells(judged, m_columns, row);
        for (std::string &cell : row)
            cell = oneLine(std::move(cell));
        m_table.add(std::move(row));
        // Every segment also goes to the bus summaries for the buses' table written at end.
        m_buses.add(judged);
    }
    bool end(const plan::PlantVerdict &plant) override
    {
        // Both tables are written even when the first fails: writeBuses runs before the &&, and
        // written stays false once any write failed.
        bool written = m_table.write(m_out);
        if (!m_buses.buses().empty())
            written = writeBuses() && written;
        // The plant's verdict is written even after a failed table, and its own write does not
        // change the result.
        std::string text = "\nAnlage: " + plan::plantRateWords(plant.tally()) + '\n';
        if (plant.nextRate() != nullptr)
            text += plan::failingWords(plant) + '\n';
        m_out.write(text);
        return written;
    }

private:
    // The buses' table, after a blank line below the rows'.
    bool writeBuses()
    {
        m_out.write("\n");
        AlignedTable table;
        const std::vector<plan::PlacedBusColumn> columns = plan::placeBusColumns(plan::kText);
        std::vector<std::string> header;
        for (const plan::PlacedBusColumn &column : columns)
            header.push_back(column.heading);
        table.add(std::move(header));
        for (const plan::BusSummary &bus : m_buses.buses()) {
            std::vector<std::string> row = plan::busCells(bus, columns);
            for (std::string &cell : row)
                cell = oneLine(std::move(cell));
            table.add(std::move(row));
        }
        return table.write(m_out);
    }

    // A cell on one line of the table: each line break ("\r\n", "\n" or "\r") and tab a space.
    static std::string oneLine(std::string text)
    {
        // Text without any of these characters is returned untouched and unallocated.
        if (text.find_first_of("\r\n\t") == std::string::npos)
            return text;
        std::string line;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The '\r' of a "\r\n" is dropped so that the pair becomes one space: "a\r\nb" gives
            // "a b", while "a\r\rb" gives "a  b".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            line += text[i] == '\r' || text[i] == '\n' || text[i] == '\t' ? ' ' : text[i];
        }
        return line;
    }

    files::Output &m_out;
    std::vector<plan::PlacedColumn> m_columns;
    AlignedTable m_table;
    plan::BusSummaries m_buses;
};

// The colours of the plant's form: works in green, fails in red on pale red.
constexpr files::CellColours kWorks{plan::kWorksRgb, 0};
constexpr files::CellColours kFails{plan::kFailsRgb, plan::kFailsFillRgb};

// Whether a column may hold a number cell, and is as wide as one.
bool holdsNumbers(const plan::PlacedColumn &column)
{
    // A placed column without an answer column behind it never holds a number cell.
    if (column.column == nullptr)
        return false;
    const plan::AnswerKind kind = column.column->kind;
    return kind == plan::AnswerKind::Number || kind == plan::AnswerKind::Choice ||
           kind == plan::AnswerKind::Margin;
}

// The colours of a verdict's cell, from the judged segment.
files::CellColours verdictColours(const plan::JudgedSegment &judged,
                                  const plan::PlacedColumn &column)
{
    if (column.column == nullptr)
        return {};
    const bool ok = judged.status == bus::Status::Ok;
    switch (column.column->kind) {
    case plan::AnswerKind::Works:
        // A segment that could not be judged gets no colour in its rate columns; its status cell
        // carries the red.
        if (!ok)
            return {};
        // column.at picks the rate whose verdict this column shows.
        return judged.verdict.rates[column.at].works ? kWorks : kFails;
    case plan::AnswerKind::HighestRate:
        return judged.verdict.highestRate != nullptr ? kWorks : kFails;
    case plan::AnswerKind::Status:
        return ok ? files::CellColours{} : kFails;
    default:
        return {};
    }
}

// The decimals of a result's text where it is a number that reads back exactly, -1 otherwise.
int exactDecimals(const std::string &text, char separator)
{
    // from_chars reads only '.', so the first separator is swapped for one first.
    std::string point = text;
    if (const std::size_t at = point.find(separator); at != std::string::npos && separator != '.')
        point[at] = '.';
    double value = 0;
    const auto parsed =
        std::from_chars(point.data(), point.data() + point.size(), value, std::chars_format::fixed);
    // A text is rejected when it is empty, is no fixed-format number, has text left over, or is
    // not what numberText would print for the value read, so a number cell shows exactly what the
    // answer text showed.
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != point.data() + point.size() ||
        files::numberText(value, separator) != text)
        return -1;
    const std::size_t at = text.find(separator);
    // The decimals are the characters after the separator: "12,345" with ',' gives 3, and "12"
    // gives 0.
    return at == std::string::npos ? 0 : static_cast<int>(text.size() - at - 1);
}

} // namespace

// The workbook's first sheet is "Anlage"; busSheet adds a second one.
XlsxPlanWriter::XlsxPlanWriter(const std::string &path, char separator)
    : m_sheet(std::make_unique<files::XlsxWriter>(path, "Anlage")), m_separator(separator),
      m_buses(std::make_unique<plan::BusSummaries>())
{
}

XlsxPlanWriter::~XlsxPlanWriter() = default;

void XlsxPlanWriter::begin(const plan::PlanLayout &layout, const plan::PlantColumns &columns)
{
    m_columns = plan::placeColumns(plan::kXlsx, layout, columns);
    // Wide enough for a result of 15 decimals, a name, a message.
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const std::string &key = m_columns[i].key;
        // Widths: 50 for the message, 18 for columns that hold numbers, otherwise the key's length
        // plus 2 but at least 12: "remarks" gives 12, a key of 13 letters 15.
        m_sheet->setWidth(i, key == "message" ? 50
                             : holdsNumbers(m_columns[i])
                                 ? 18
                                 : std::max<double>(12, static_cast<double>(key.size()) + 2));
    }
    // The first two columns are set to 20 after the loop, whatever width it gave them.
    m_sheet->setWidth(0, 20);
    m_sheet->setWidth(1, 20);
    // The header row stays in view; the data rows start below it at row 1.
    m_sheet->freezeFirstRow();
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_sheet->text(0, i, m_columns[i].key);
    m_row = 1;
}

void XlsxPlanWriter::segment(const plan::JudgedSegment &judged)
{
    plan::answerCells(judged, m_columns, m_cells);
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        // Each cell is a number only if its column holds numbers, and it is coloured by
        // verdictColours.
        cell(m_row, i, m_cells[i], holdsNumbers(m_columns[i]),
             verdictColours(judged, m_columns[i]));
    }
    ++m_row;
    m_buses->add(judged);
}

void XlsxPlanWriter::cell(std::size_t row, std::size_t column, const std::string &text, bool number,
                          files::CellColours colours)
{
    // Only number columns whose text reads back exactly become numeric cells, shown with the same
    // decimals; all other cells stay text.
    const int decimals = number ? exactDecimals(text, m_separator) : -1;
    if (decimals >= 0) {
        std::string point = text;
        // Every separator is replaced; a text that exactDecimals accepted holds at most one.
        std::replace(point.begin(), point.end(), m_separator, '.');
        double value = 0;
        std::from_chars(point.data(), point.data() + point.size(), value);
        m_sheet->number(row, column, value, decimals, colours);
    } else if (!text.empty() || colours.fill != 0) {
        m_sheet->text(row, column, text, colours);
    }
}

// The sheet "Busse": a row a bus of two or more segments under the buses' keys, its highest
// rate coloured as a segment's.
void XlsxPlanWriter::busSheet()
{
    m_sheet->nextSheet("Busse");
    const std::vector<plan::PlacedBusColumn> columns = plan::placeBusColumns(plan::kXlsx);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string &key = columns[i].key;
        // Widths: 50 for the message, 20 for the bus and the farthest segment, 18 for the rest.
        m_sheet->setWidth(i, key == "message" ? 50 : key == "bus" || key == "farthest" ? 20 : 18);
        m_sheet->text(0, i, key);
    }
    m_sheet->freezeFirstRow();
    std::size_t row = 1;
    for (const plan::BusSummary &bus : m_buses->buses()) {
        const std::vector<std::string> cells = plan::busCells(bus, columns);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Unlike holdsNumbers, this takes every placed bus column to have an answer column
            // behind it.
            const plan::AnswerKind kind = columns[i].column->kind;
            const files::CellColours colours = kind != plan::AnswerKind::HighestRate
                                                   ? files::CellColours{}
                                               : bus.highestRate != nullptr ? kWorks
                                                                            : kFails;
            // Only Number columns become numeric cells here; every other kind stays text.
            cell(row, i, cells[i], kind == plan::AnswerKind::Number, colours);
        }
        ++row;
    }
}

// The verdict row: the plant's highest rate, and where some segment fails at the next rate
// the failing segments in red; green where every segment works at every rate.
bool XlsxPlanWriter::end(const plan::PlantVerdict &plant)
{
    // The index of the column with this key; a key not placed gives m_columns.size(), one past the
    // last column.
    const auto at = [&](std::string_view key) {
        return static_cast<std::size_t>(
            std::find_if(m_columns.begin(), m_columns.end(),
                         [&](const plan::PlacedColumn &column) { return column.key == key; }) -
            m_columns.begin());
    };
    const bus::Rate *rate = plant.highestRate();
    // The verdict row goes below the last segment row, labelled "Anlage" in column 0.
    m_sheet->text(m_row, 0, "Anlage");
    m_sheet->text(m_row, at("highest_rate"), rate != nullptr ? plan::rateKey(*rate) : "",
                  rate != nullptr ? kWorks : kFails);
    // Green when there is no next rate to fail at, red when some segment fails there.
    m_sheet->text(m_row, at("message"), plan::failingWords(plant),
                  plant.nextRate() == nullptr ? kWorks : kFails);
    // The buses' sheet is added only when there are buses, and before close.
    if (!m_buses->buses().empty())
        busSheet();
    m_sheet->close();
    // Success is read from the sheet's problem text: an empty one means every write went through.
    return m_sheet->problem().empty();
}

const std::string &XlsxPlanWriter::problem() const
{
    return m_sheet->problem();
}

const std::vector<std::string> &XlsxPlanWriter::cuts() const
{
    return m_sheet->cuts();
}

std::unique_ptr<PlanWriter> planWriter(PlanFormat format, files::Output &out, char separator)
{
    // A format not handled in the switch, Text and Xlsx included, gets the text table.
    switch (format) {
    case PlanFormat::Csv:
        return std::make_unique<CsvPlanWriter>(out, separator);
    case PlanFormat::Json:
        return std::make_unique<JsonPlanWriter>(out);
    case PlanFormat::Text:
    case PlanFormat::Xlsx:
        break;
    }
    return std::make_unique<TextPlanWriter>(out);
}

} // namespace cli
