#include "plan/answer_columns.h"

#include <algorithm>

#include "bus/conversions.h"
#include "plan/verdict_words.h"

namespace plan {

namespace {

using Cell = void (*)(const JudgedSegment &, std::size_t, std::string &);

bool judgedOk(const JudgedSegment &judged)
{
    return judged.status == bus::Status::Ok;
}

// A page's result, empty where the page stopped before it (a row that could not be read ran
// neither page).
template <bool length>
void pageResult(const JudgedSegment &judged, std::size_t at, std::string &out)
{
    const PageAnswer &answer = length ? judged.verdict.lengthPage : judged.verdict.countPage;
    const std::size_t written = judged.segment.rowError.empty() ? answer.written() : 0;
    if (at < written)
        out.assign(answer.text(at));
    else
        out.clear();
}

// A rate's cell of a judged segment, empty where it was not judged.
template <class Text>
void rateCell(const JudgedSegment &judged, std::size_t at, std::string &out, Text text)
{
    if (judgedOk(judged))
        out.assign(text(judged.verdict.rates[at]));
    else
        out.clear();
}

const CommissioningFigures &figuresOf(const JudgedSegment &judged)
{
    static const CommissioningFigures kNone;
    return judged.commissioning ? *judged.commissioning : kNone;
}

void measuredText(const JudgedSegment &judged, std::size_t at, std::string &out)
{
    const auto &text = judged.segment.measured[at];
    out.assign(text ? std::string_view(*text) : std::string_view());
}

void deviates(const JudgedSegment &judged, std::size_t at, std::string &out)
{
    const std::optional<bool> deviation = judged.measured[at].deviates;
    out.assign(!deviation ? "" : *deviation ? "yes" : "no");
}

void masterUnitLoads(const JudgedSegment &judged, std::size_t, std::string &out)
{
    const auto &given = judged.segment.masterUnitLoads;
    const auto &inForce = judged.verdict.rules.masterUnitLoads;
    out.assign(!given.empty() || !inForce ? given : bus::IntToStr(*inForce));
}

constexpr unsigned kEvery = kMachine | kText;

const SegmentColumn
    kColumns
        [] =
            {
                {"segment", "Segment", AnswerKind::Text, Presence::Always, kEvery, Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(j.segment.name);
                 }},
                {"cable", "Kabel", AnswerKind::Text, Presence::Always, kEvery, Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(j.segment.cable);
                 }},
                {"R", "R", AnswerKind::Number, Presence::Always, kEvery, Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(j.segment.resistance);
                 }},
                {"C", "C", AnswerKind::Number, Presence::Always, kEvery, Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(j.segment.capacitance);
                 }},
                {"N", "N", AnswerKind::Number, Presence::Always, kEvery, Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(j.segment.meters);
                 }},
                {"L", "L", AnswerKind::Number, Presence::Always, kEvery, Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(j.segment.length);
                 }},
                {"master_ul", "Master", AnswerKind::Number, Presence::Master, kEvery, Repeat::Once,
                 0, masterUnitLoads},
                {"distribution", "Verteilung", AnswerKind::Choice, Presence::Distribution, kMachine,
                 Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(j.segment.distribution);
                 }},
                {"distribution", "Verteilung", AnswerKind::Words, Presence::Distribution, kText,
                 Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(distributionWords(j.segment.distribution));
                 }},
                {"", "", AnswerKind::Number, Presence::Always, kMachine, Repeat::LengthResults, 0,
                 pageResult<true>},
                {"", "", AnswerKind::Number, Presence::Always, kMachine, Repeat::CountResults, 0,
                 pageResult<false>},
                {"even_max_length_km", "", AnswerKind::Number, Presence::Distribution, kMachine,
                 Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     const auto &spread = j.verdict.spreadLength;
                     out.assign(spread ? std::string_view(spread->text) : std::string_view());
                 }},
                {"even_max_meters", "", AnswerKind::Number, Presence::Distribution, kMachine,
                 Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     const auto &spread = j.verdict.spreadCount;
                     out.assign(spread ? std::string_view(spread->text) : std::string_view());
                 }},
                // One group a rate, its columns rate by rate.
                {"works_", "", AnswerKind::Works, Presence::Always, kMachine, Repeat::Rates, 0,
                 [](const JudgedSegment &j, std::size_t at, std::string &out) {
                     rateCell(j, at, out,
                              [](const RateVerdict &r) { return r.works ? "yes" : "no"; });
                 }},
                {"limit_", "", AnswerKind::Limit, Presence::Always, kMachine, Repeat::Rates, 0,
                 [](const JudgedSegment &j, std::size_t at, std::string &out) {
                     rateCell(j, at, out, [](const RateVerdict &r) { return limitName(r.limit); });
                 }},
                {"margin_km_", "", AnswerKind::Margin, Presence::Always, kMachine, Repeat::Rates, 0,
                 [](const JudgedSegment &j, std::size_t at, std::string &out) {
                     rateCell(j, at, out, [](const RateVerdict &r) -> const std::string & {
                         return r.marginKm;
                     });
                 }},
                {"margin_meters_", "", AnswerKind::Margin, Presence::Always, kMachine,
                 Repeat::Rates, 0,
                 [](const JudgedSegment &j, std::size_t at, std::string &out) {
                     rateCell(j, at, out, [](const RateVerdict &r) -> const std::string & {
                         return r.marginMeters;
                     });
                 }},
                {"rate_", "", AnswerKind::Words, Presence::Always, kText, Repeat::Rates, 0,
                 [](const JudgedSegment &j, std::size_t at, std::string &out) {
                     out = rateWords(j, at);
                 }},
                {"highest_rate", "", AnswerKind::HighestRate, Presence::Always, kMachine,
                 Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     const bus::Rate *rate = j.verdict.highestRate;
                     out.assign(rate != nullptr ? rateKey(*rate) : std::string());
                 }},
                {"highest_rate", "Höchste Rate", AnswerKind::Words, Presence::Always, kText,
                 Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(rateWords(j.verdict.highestRate));
                 }},
                {"status", "", AnswerKind::Status, Presence::Always, kMachine, Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(bus::statusName(j.status));
                 }},
                {"message", "Meldung", AnswerKind::Message, Presence::Always, kEvery, Repeat::Once,
                 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(j.message);
                 }},
                {"loop_ohm", "", AnswerKind::Figure, Presence::Commissioning, kMachine,
                 Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t,
                    std::string &out) { out.assign(figuresOf(j).loopOhm); }},
                {"measured_loop_ohm", "", AnswerKind::Measured, Presence::Measured, kMachine,
                 Repeat::Once, 0, measuredText},
                {"deviates_loop_ohm", "", AnswerKind::Deviation, Presence::Measured, kMachine,
                 Repeat::Once, 0, deviates},
                {"planned_capacitance_nf", "", AnswerKind::Figure, Presence::Commissioning,
                 kMachine, Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(figuresOf(j).capacitanceNf);
                 }},
                {"idle_current_ma", "", AnswerKind::Figure, Presence::Commissioning, kMachine,
                 Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t,
                    std::string &out) { out.assign(figuresOf(j).idleMa); }},
                {"measured_idle_ma", "", AnswerKind::Measured, Presence::Measured, kMachine,
                 Repeat::Once, 1, measuredText},
                {"deviates_idle_ma", "", AnswerKind::Deviation, Presence::Measured, kMachine,
                 Repeat::Once, 1, deviates},
                {"drop_v", "", AnswerKind::Figure, Presence::Commissioning, kMachine, Repeat::Once,
                 0,
                 [](const JudgedSegment &j, std::size_t,
                    std::string &out) { out.assign(figuresOf(j).dropV); }},
                {"even_drop_v", "", AnswerKind::Figure, Presence::CommissioningAndDistribution,
                 kMachine, Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t, std::string &out) {
                     out.assign(j.verdict.rules.distribution == Distribution::Even
                                    ? std::string_view(figuresOf(j).spreadDropV)
                                    : std::string_view());
                 }},
                {"measured_voltage_v", "", AnswerKind::Measured, Presence::Measured, kMachine,
                 Repeat::Once, 2, measuredText},
                {"deviates_voltage_v", "", AnswerKind::Deviation, Presence::Measured, kMachine,
                 Repeat::Once, 2, deviates},
                {"measurement", "Messung", AnswerKind::Words, Presence::AnyMeasured, kText,
                 Repeat::Once, 0,
                 [](const JudgedSegment &j, std::size_t,
                    std::string &out) { out = measurementWords(j); }},
};

bool stands(const SegmentColumn &column, const PlanLayout &layout)
{
    switch (column.presence) {
    case Presence::Always:
        return true;
    case Presence::Master:
        return layout.master;
    case Presence::Distribution:
        return layout.distribution;
    case Presence::Commissioning:
        return layout.commissioning;
    case Presence::CommissioningAndDistribution:
        return layout.commissioning && layout.distribution;
    case Presence::Measured:
        return layout.commissioning && layout.measured[column.index];
    case Presence::AnyMeasured:
        break;
    }
    return std::any_of(layout.measured.begin(), layout.measured.end(),
                       [](bool has) { return has; });
}

void placeResults(const SegmentColumn &column, const bus::PageDescription &page,
                  std::vector<PlacedColumn> &placed)
{
    for (std::size_t i = 0; i < page.results.size(); ++i) {
        const std::string_view key = page.results[i].key;
        placed.push_back({&column, i,
                          key == "baud" ? std::string(page.name) + "_baud" : std::string(key),
                          std::string(page.results[i].label)});
    }
}

} // namespace

std::span<const SegmentColumn> segmentColumns()
{
    return kColumns;
}

std::vector<PlacedColumn> placeColumns(unsigned answer, const PlanLayout &layout,
                                       const PlantColumns &columns)
{
    std::vector<PlacedColumn> placed;
    const std::span<const SegmentColumn> table = segmentColumns();
    for (std::size_t c = 0; c < table.size(); ++c) {
        const SegmentColumn &column = table[c];
        if (column.repeat == Repeat::Rates) {
            // The run of rate columns, rate by rate.
            std::size_t end = c;
            while (end < table.size() && table[end].repeat == Repeat::Rates)
                ++end;
            for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
                const bus::Rate &rate = bus::kRates[r];
                for (std::size_t k = c; k < end; ++k)
                    if ((table[k].answers & answer) != 0 && stands(table[k], layout))
                        placed.push_back({&table[k], r, std::string(table[k].key) + rateKey(rate),
                                          std::string(rate.label)});
            }
            c = end - 1;
            continue;
        }
        if ((column.answers & answer) == 0 || !stands(column, layout))
            continue;
        if (column.repeat == Repeat::LengthResults)
            placeResults(column, bus::kLengthPage, placed);
        else if (column.repeat == Repeat::CountResults)
            placeResults(column, bus::kCountPage, placed);
        else
            placed.push_back(
                {&column, column.index, std::string(column.key), std::string(column.heading)});
    }
    if ((answer & kText) != 0)
        return placed;
    for (std::size_t p = 0; p < columns.passedNames.size(); ++p) {
        const std::string &name = columns.passedNames[p];
        const bool taken = std::any_of(placed.begin(), placed.end(),
                                       [&](const PlacedColumn &at) { return at.key == name; });
        placed.push_back({nullptr, p, taken ? "input_" + name : name, name});
    }
    return placed;
}

void answerCells(const JudgedSegment &judged, const std::vector<PlacedColumn> &columns,
                 std::vector<std::string> &cells)
{
    cells.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const PlacedColumn &placed = columns[i];
        if (placed.column != nullptr)
            placed.column->cell(judged, placed.at, cells[i]);
        else if (placed.at < judged.segment.passed.size())
            cells[i].assign(judged.segment.passed[placed.at]);
        else // a row of too few cells ends where its cells end
            return cells.resize(i);
    }
}

std::vector<std::string> planColumns(const PlantColumns &columns, const PlanLayout &layout)
{
    std::vector<std::string> keys;
    for (PlacedColumn &placed : placeColumns(kCsv, layout, columns))
        keys.push_back(std::move(placed.key));
    return keys;
}

std::vector<std::string> planCells(const JudgedSegment &judged, const PlanLayout &layout)
{
    PlantColumns columns;
    columns.passedNames.resize(judged.segment.passed.size());
    std::vector<std::string> cells;
    answerCells(judged, placeColumns(kCsv, layout, columns), cells);
    return cells;
}

} // namespace plan
