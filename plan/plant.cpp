#include "plan/plant.h"

#include <algorithm>

namespace plan {

namespace {

std::string_view trimmed(std::string_view name)
{
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

} // namespace

std::variant<PlantColumns, std::string> readPlantHeader(const std::vector<std::string> &cells)
{
    PlantColumns columns;
    columns.count = cells.size();
    struct Known {
        std::string_view name;
        std::optional<std::size_t> at;
    };
    std::array<Known, 7> known{{{"segment", {}},
                                {"R", {}},
                                {"C", {}},
                                {"N", {}},
                                {"L", {}},
                                {"cable", {}},
                                {"remarks", {}}}};
    std::vector<std::string_view> seen;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string_view name = trimmed(cells[i]);
        // A spreadsheet may begin its file with a byte order mark.
        if (i == 0 && name.starts_with("\xEF\xBB\xBF"))
            name = trimmed(name.substr(3));
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            return "the column '" + std::string(name) + "' stands twice";
        seen.push_back(name);
        const auto it = std::find_if(known.begin(), known.end(),
                                     [&](const Known &k) { return k.name == name; });
        if (it != known.end()) {
            it->at = i;
        } else {
            columns.passed.push_back(i);
            columns.passedNames.emplace_back(name);
        }
    }
    for (std::size_t k = 0; k < 5; ++k)
        if (!known[k].at)
            return "no column '" + std::string(known[k].name) + "'";
    columns.segment = *known[0].at;
    columns.resistance = *known[1].at;
    columns.capacitance = *known[2].at;
    columns.meters = *known[3].at;
    columns.length = *known[4].at;
    columns.cable = known[5].at;
    columns.remarks = known[6].at;
    // The remarks go on the form, and pass through into the answer as the columns it does not
    // read do, first among them.
    if (columns.remarks) {
        columns.passed.insert(columns.passed.begin(), *columns.remarks);
        columns.passedNames.insert(columns.passedNames.begin(), "remarks");
    }
    return columns;
}

std::vector<std::size_t> numericColumns(const PlantColumns &columns)
{
    return {columns.resistance, columns.capacitance, columns.meters, columns.length};
}

PlantSegment readPlantRow(const PlantColumns &columns, std::vector<std::string> &&cells,
                          std::size_t line)
{
    PlantSegment segment;
    segment.line = line;
    if (cells.size() != columns.count) {
        segment.rowError = "line " + std::to_string(line) + " has " + std::to_string(cells.size()) +
                           (cells.size() == 1 ? " cell" : " cells") + " where the header has " +
                           std::to_string(columns.count);
    }
    const auto cell = [&](std::size_t at) -> std::string {
        return at < cells.size() ? std::move(cells[at]) : std::string();
    };
    segment.name = cell(columns.segment);
    segment.resistance = cell(columns.resistance);
    segment.capacitance = cell(columns.capacitance);
    segment.meters = cell(columns.meters);
    segment.length = cell(columns.length);
    if (columns.cable)
        segment.cable = cell(*columns.cable);
    if (columns.remarks && *columns.remarks < cells.size())
        segment.remarks = cells[*columns.remarks]; // a copy: it is passed through too
    for (const std::size_t at : columns.passed)
        segment.passed.push_back(cell(at));
    return segment;
}

JudgedSegment judgePlantSegment(PlantSegment segment, char separator)
{
    JudgedSegment judged{std::move(segment), {}, bus::Status::Ok, {}};
    const PlantSegment &s = judged.segment;
    if (!s.rowError.empty()) {
        judged.status = bus::Status::Error;
        judged.message = s.rowError;
        return judged;
    }
    judged.verdict = judgeSegment({s.resistance, s.capacitance, s.meters, s.length}, separator);
    judged.status = judged.verdict.outcome.status;
    judged.message = judged.verdict.outcome.message;
    return judged;
}

void PlantVerdict::add(const JudgedSegment &judged)
{
    ++m_segments;
    if (judged.verdict.highestRate == nullptr)
        ++m_withoutRate;
    for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
        const bool works = judged.status == bus::Status::Ok && judged.verdict.rates[r].works;
        if (!works)
            m_failingAt[r].push_back(judged.segment.name);
    }
}

// Rates need not work from the lowest up: with a negative capacitance the higher rates allow
// the longer cables. So each rate is asked on its own.
std::optional<std::size_t> PlantVerdict::highestIndex() const
{
    if (m_segments == 0)
        return std::nullopt;
    for (std::size_t r = bus::kRates.size(); r-- > 0;)
        if (m_failingAt[r].empty())
            return r;
    return std::nullopt;
}

std::optional<std::size_t> PlantVerdict::nextIndex() const
{
    const std::optional<std::size_t> highest = highestIndex();
    for (std::size_t r = highest ? *highest + 1 : 0; r < bus::kRates.size(); ++r)
        if (!m_failingAt[r].empty())
            return r;
    return std::nullopt;
}

const bus::Rate *PlantVerdict::highestRate() const
{
    const auto r = highestIndex();
    return r ? &bus::kRates[*r] : nullptr;
}

const bus::Rate *PlantVerdict::nextRate() const
{
    const auto r = nextIndex();
    return r ? &bus::kRates[*r] : nullptr;
}

std::vector<std::string> PlantVerdict::failing() const
{
    const auto r = nextIndex();
    return r ? m_failingAt[*r] : std::vector<std::string>();
}

std::vector<std::string> planColumns(const PlantColumns &columns)
{
    std::vector<std::string> names{"segment", "cable", "R", "C", "N", "L"};
    for (const bus::PageDescription *page : bus::kPages)
        for (const bus::ResultField &result : page->results)
            names.emplace_back(result.key == "baud" ? std::string(page->name) + "_baud"
                                                    : std::string(result.key));
    for (const bus::Rate &rate : bus::kRates)
        for (const char *column : {"works_", "limit_", "margin_km_", "margin_meters_"})
            names.push_back(column + std::string(rateKey(rate)));
    for (const char *column : {"highest_rate", "status", "message"})
        names.emplace_back(column);
    for (const std::string &name : columns.passedNames)
        names.push_back(std::find(names.begin(), names.end(), name) != names.end() ? "input_" + name
                                                                                   : name);
    return names;
}

std::vector<std::string> planCells(const JudgedSegment &judged)
{
    const PlantSegment &s = judged.segment;
    const SegmentVerdict &v = judged.verdict;
    std::vector<std::string> cells{s.name,        s.cable,  s.resistance,
                                   s.capacitance, s.meters, s.length};
    // A row that could not be read ran neither page.
    const std::pair<const bus::PageDescription *, const PageAnswer *> pages[] = {
        {&bus::kLengthPage, &v.lengthPage}, {&bus::kCountPage, &v.countPage}};
    for (const auto &[page, answer] : pages) {
        const std::size_t written = s.rowError.empty() ? answer->written() : 0;
        for (std::size_t i = 0; i < page->results.size(); ++i)
            cells.emplace_back(i < written ? answer->text(i) : std::string_view());
    }
    for (const RateVerdict &rate : v.rates) {
        if (judged.status != bus::Status::Ok) {
            cells.insert(cells.end(), 4, std::string());
            continue;
        }
        cells.emplace_back(rate.works ? "yes" : "no");
        cells.emplace_back(limitName(rate.limit));
        cells.push_back(rate.marginKm);
        cells.push_back(rate.marginMeters);
    }
    cells.push_back(v.highestRate != nullptr ? rateKey(*v.highestRate) : std::string());
    cells.emplace_back(bus::statusName(judged.status));
    cells.push_back(judged.message);
    cells.insert(cells.end(), s.passed.begin(), s.passed.end());
    return cells;
}

} // namespace plan
