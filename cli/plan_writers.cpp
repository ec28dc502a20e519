#include "cli/plan_writers.h"

#include <algorithm>
#include <charconv>

#include "bus/conversions.h"
#include "cli/json_writer.h"
#include "cli/text_output.h"
#include "files/csv_writer.h"
#include "files/sheet.h"

namespace cli {

namespace {

class CsvPlanWriter final : public PlanWriter {
public:
    CsvPlanWriter(files::Output &out, char separator) : m_csv(out, files::csvDelimiter(separator))
    {
    }
    void begin(const std::vector<std::string> &columns) override { row(columns); }
    void segment(const plan::JudgedSegment &, const std::vector<std::string> &cells) override
    {
        row(cells);
    }
    void end(const plan::PlantVerdict &) override { m_csv.flush(); }

private:
    void row(const std::vector<std::string> &cells)
    {
        for (const std::string &cell : cells)
            m_csv.cell(cell);
        m_csv.endRow();
    }
    files::CsvWriter m_csv;
};

class JsonPlanWriter final : public PlanWriter {
public:
    explicit JsonPlanWriter(files::Output &out) : m_out(out) {}
    void begin(const std::vector<std::string> &columns) override { m_columns = columns; }
    void segment(const plan::JudgedSegment &, const std::vector<std::string> &cells) override
    {
        JsonObjectWriter writer(m_buffer, &m_out);
        for (std::size_t i = 0; i < cells.size(); ++i)
            writer.member(m_columns[i], cells[i]);
        writer.close();
        m_buffer += '\n';
        if (m_buffer.size() >= 1 << 16)
            flush();
    }
    void end(const plan::PlantVerdict &plant) override
    {
        m_buffer += R"({"plant":{"highest_rate":)";
        const bus::Rate *rate = plant.highestRate();
        appendJsonString(m_buffer, rate != nullptr ? plan::rateKey(*rate) : std::string());
        m_buffer += R"(,"failing":[)";
        bool first = true;
        for (const std::string &name : plant.failing()) {
            if (!first)
                m_buffer += ',';
            first = false;
            appendJsonString(m_buffer, name, &m_out);
        }
        m_buffer += "]}}\n";
        flush();
    }

private:
    void flush()
    {
        m_out.write(m_buffer);
        m_buffer.clear();
    }
    files::Output &m_out;
    std::vector<std::string> m_columns;
    std::string m_buffer;
};

// An aligned table for a terminal: the inputs, the verdict at each rate and the highest rate,
// then the plant's verdict. The widths need every row, so the table is written at the end.
// Where the answer's columns carry the master's capacity, the distribution or measured values,
// the table shows them too.
class TextPlanWriter final : public PlanWriter {
public:
    explicit TextPlanWriter(files::Output &out) : m_out(out) {}
    void begin(const std::vector<std::string> &columns) override
    {
        const auto has = [&](std::string_view name) {
            return std::find(columns.begin(), columns.end(), name) != columns.end();
        };
        m_master = has("master_ul");
        m_distribution = has("distribution");
        m_measured = std::any_of(columns.begin(), columns.end(), [](const std::string &name) {
            return name.starts_with("deviates_");
        });
        std::vector<std::string> header{"Segment", "Kabel", "R", "C", "N", "L"};
        if (m_master)
            header.emplace_back("Master");
        if (m_distribution)
            header.emplace_back("Verteilung");
        for (const bus::Rate &rate : bus::kRates)
            header.emplace_back(rate.label);
        header.emplace_back("Höchste Rate");
        header.emplace_back("Meldung");
        if (m_measured)
            header.emplace_back("Messung");
        m_rows.push_back(std::move(header));
    }
    void segment(const plan::JudgedSegment &judged, const std::vector<std::string> &) override
    {
        const plan::PlantSegment &s = judged.segment;
        std::vector<std::string> row{s.name,        s.cable,  s.resistance,
                                     s.capacitance, s.meters, s.length};
        if (m_master) {
            const auto &unitLoads = judged.verdict.rules.masterUnitLoads;
            row.push_back(!s.masterUnitLoads.empty() || !unitLoads ? s.masterUnitLoads
                                                                   : bus::IntToStr(*unitLoads));
        }
        if (m_distribution) {
            row.emplace_back(s.distribution == "even"                            ? "verteilt"
                             : s.distribution.empty() || s.distribution == "end" ? "am Ende"
                                                                                 : s.distribution);
        }
        for (const plan::RateVerdict &rate : judged.verdict.rates) {
            if (judged.status != bus::Status::Ok)
                row.emplace_back("-");
            else if (rate.limit == plan::Limit::Master) // "nein, Master, -10 Zähler"
                row.push_back("nein, Master, " + rate.marginMeters + " Zähler");
            else if (!rate.possible)
                row.emplace_back("nein, kein Segment möglich");
            else // "ja, Versorgung, 0,844 km" or "nein, Kapazität, -1 km"
                row.push_back((rate.works ? "ja, " : "nein, ") +
                              std::string(plan::limitName(rate.limit)) + ", " + rate.marginKm +
                              " km");
        }
        const bus::Rate *highest = judged.verdict.highestRate;
        row.emplace_back(highest != nullptr ? std::string(highest->label) : "keine");
        row.push_back(judged.message);
        if (m_measured)
            row.push_back(measuredText(judged));
        for (std::string &cell : row)
            cell = oneLine(std::move(cell));
        m_rows.push_back(std::move(row));
    }
    void end(const plan::PlantVerdict &plant) override
    {
        writeAlignedTable(m_rows, m_out);
        std::string text;
        const bus::Rate *rate = plant.highestRate();
        text += "\nAnlage: ";
        text += rate != nullptr ? "höchste Baudrate " + std::string(rate->label)
                                : std::string("keine Baudrate, bei der jedes Segment arbeitet");
        text += '\n';
        if (const bus::Rate *next = plant.nextRate()) {
            text += "Bei " + std::string(next->label) + " scheitern:";
            for (const std::string &name : plant.failing())
                text += ' ' + name;
            text += '\n';
        }
        m_out.write(text);
    }

private:
    // A cell on one line of the table: each line break ("\r\n", "\n" or "\r") and tab a space.
    static std::string oneLine(std::string text)
    {
        if (text.find_first_of("\r\n\t") == std::string::npos)
            return text;
        std::string line;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            line += text[i] == '\r' || text[i] == '\n' || text[i] == '\t' ? ' ' : text[i];
        }
        return line;
    }

    // "Abweichung über 10 %: Schleife, Spannungsabfall", "im Rahmen", or empty where nothing
    // was compared.
    static std::string measuredText(const plan::JudgedSegment &judged)
    {
        static constexpr const char *kNames[] = {"Schleife", "Ruhestrom", "Spannungsabfall"};
        std::string off;
        bool compared = false;
        for (std::size_t m = 0; m < plan::kMeasured.size(); ++m) {
            const std::optional<bool> deviates = judged.measured[m].deviates;
            compared = compared || deviates.has_value();
            if (deviates.value_or(false))
                off += (off.empty() ? "" : ", ") + std::string(kNames[m]);
        }
        if (!off.empty())
            return "Abweichung über 10 %: " + off;
        return compared ? "im Rahmen" : "";
    }

    files::Output &m_out;
    std::vector<std::vector<std::string>> m_rows;
    bool m_master = false, m_distribution = false, m_measured = false;
};

// The colours of the plant's form (draw/page.h): works in green, fails in red on pale red.
constexpr files::CellColours kWorks{0x107020, 0};
constexpr files::CellColours kFails{0xB00000, 0xF6D0D0};

// The decimals of a result's text where it is a number that reads back exactly, -1 otherwise.
int exactDecimals(const std::string &text, char separator)
{
    std::string point = text;
    if (const std::size_t at = point.find(separator); at != std::string::npos && separator != '.')
        point[at] = '.';
    double value = 0;
    const auto parsed =
        std::from_chars(point.data(), point.data() + point.size(), value, std::chars_format::fixed);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != point.data() + point.size() ||
        files::numberText(value, separator) != text)
        return -1;
    const std::size_t at = text.find(separator);
    return at == std::string::npos ? 0 : static_cast<int>(text.size() - at - 1);
}

} // namespace

XlsxPlanWriter::XlsxPlanWriter(const std::string &path, char separator)
    : m_sheet(std::make_unique<files::XlsxWriter>(path, "Anlage")), m_separator(separator)
{
}

XlsxPlanWriter::~XlsxPlanWriter() = default;

void XlsxPlanWriter::begin(const std::vector<std::string> &columns)
{
    m_columns = columns;
    // R, C, N, L, the pages' results up to the first verdict, and the margins.
    const auto verdicts = std::find(columns.begin(), columns.end(), "works_300");
    const auto firstVerdict = static_cast<std::size_t>(verdicts - columns.begin());
    for (std::size_t i = 0; i < columns.size(); ++i)
        m_results.push_back((i >= 2 && i < firstVerdict) || columns[i].starts_with("margin_"));
    // Wide enough for a result of 15 decimals, a name, a message.
    for (std::size_t i = 0; i < columns.size(); ++i)
        m_sheet->setWidth(
            i, columns[i] == "message" ? 50
               : m_results[i]          ? 18
                              : std::max<double>(12, static_cast<double>(columns[i].size()) + 2));
    m_sheet->setWidth(0, 20);
    m_sheet->setWidth(1, 20);
    m_sheet->freezeFirstRow();
    for (std::size_t i = 0; i < columns.size(); ++i)
        m_sheet->text(0, i, columns[i]);
    m_row = 1;
}

void XlsxPlanWriter::segment(const plan::JudgedSegment &, const std::vector<std::string> &cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string &cell = cells[i];
        const std::string &column = m_columns[i];
        files::CellColours colours;
        if (column.starts_with("works_"))
            colours = cell == "yes" ? kWorks : cell == "no" ? kFails : colours;
        else if (column == "highest_rate")
            colours = cell.empty() ? kFails : kWorks;
        else if (column == "status" && cell != "ok")
            colours = kFails;
        const int decimals = m_results[i] ? exactDecimals(cell, m_separator) : -1;
        if (decimals >= 0) {
            std::string point = cell;
            std::replace(point.begin(), point.end(), m_separator, '.');
            double value = 0;
            std::from_chars(point.data(), point.data() + point.size(), value);
            m_sheet->number(m_row, i, value, decimals, colours);
        } else if (!cell.empty() || colours.fill != 0) {
            m_sheet->text(m_row, i, cell, colours);
        }
    }
    ++m_row;
}

void XlsxPlanWriter::end(const plan::PlantVerdict &plant)
{
    const auto at = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(m_columns.begin(), m_columns.end(), name) -
                                        m_columns.begin());
    };
    const bus::Rate *rate = plant.highestRate();
    m_sheet->text(m_row, 0, "Anlage");
    m_sheet->text(m_row, at("highest_rate"), rate != nullptr ? plan::rateKey(*rate) : "",
                  rate != nullptr ? kWorks : kFails);
    std::string verdict;
    if (const bus::Rate *next = plant.nextRate()) {
        verdict = "Bei " + std::string(next->label) + " scheitern:";
        for (const std::string &name : plant.failing())
            verdict += ' ' + name;
    } else {
        verdict = "Jedes Segment arbeitet bei " + std::string(bus::kRates.back().label) + ".";
    }
    m_sheet->text(m_row, at("message"), verdict, rate != nullptr ? kWorks : kFails);
    m_sheet->close();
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
