#include "cli/plan_writers.h"

#include <algorithm>

#include "bus/conversions.h"
#include "cli/json_writer.h"
#include "files/csv_writer.h"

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
        m_rows.push_back(std::move(row));
    }
    void end(const plan::PlantVerdict &plant) override
    {
        std::vector<std::size_t> widths(m_rows.front().size(), 0);
        for (const auto &row : m_rows)
            for (std::size_t i = 0; i < row.size(); ++i)
                widths[i] = std::max(widths[i], displayWidth(row[i]));
        std::string text;
        for (const auto &row : m_rows) {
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
                m_out.write(text);
                text.clear();
            }
        }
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

    // Characters, not bytes: each UTF-8 sequence counts once.
    static std::size_t displayWidth(std::string_view text)
    {
        return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    }

    files::Output &m_out;
    std::vector<std::vector<std::string>> m_rows;
    bool m_master = false, m_distribution = false, m_measured = false;
};

} // namespace

std::unique_ptr<PlanWriter> planWriter(PlanFormat format, files::Output &out, char separator)
{
    switch (format) {
    case PlanFormat::Csv:
        return std::make_unique<CsvPlanWriter>(out, separator);
    case PlanFormat::Json:
        return std::make_unique<JsonPlanWriter>(out);
    case PlanFormat::Text:
        break;
    }
    return std::make_unique<TextPlanWriter>(out);
}

} // namespace cli
