#include "plan/chart_data.h"

#include <algorithm>
#include <array>
#include <limits>

#include "bus/conversions.h"
#include "bus/exceptions.h"
#include "plan/page_answer.h"
#include "plan/plant.h"
#include "plan/reader_numbers.h"

namespace plan {

namespace {

using bus::Extended;

// A result as the chart shows it: read back from its text, left out where it is negative or
// was not written.
std::optional<double> shownValue(const PageAnswer &answer, bus::Field field, char separator)
{
    const auto value = answer.value(field, separator);
    if (!value || *value < 0)
        return std::nullopt;
    return static_cast<double>(*value);
}

// "bis 2400 Bits/s möglich, begrenzt durch die Versorgung (höchstens 2,844 km)", or for a
// segment that works at no rate the rule at the lowest.
std::string limitClause(const RateLimit &at, bool works)
{
    if (at.limit == Limit::Master)
        return "bei keiner Baudrate möglich: der Master speist nur " +
               bus::IntToStr(at.masterUnitLoads) +
               (at.masterUnitLoads == 1 ? " Lasteinheit" : " Lasteinheiten");
    if (at.limit == Limit::MasterCurrent)
        return "bei keiner Baudrate möglich: der Master liefert den Strom der Zähler nicht";
    const std::string rule = "die " + std::string(limitName(at.limit));
    if (!works && !at.possible)
        return "bei keiner Baudrate möglich: " + rule + " lässt keine Länge zu";
    return (works ? "bis " + std::string(at.rate->label) + " möglich"
                  : std::string("bei keiner Baudrate möglich")) +
           ", begrenzt durch " + rule + " (höchstens " + readerKm(at.longestKm(), at.separator) +
           " km)";
}

// The label for N meters alone, from the length page for N (and the spread supply's length
// for N, where the meters are spread evenly): the highest rate at which a cable of N meters is
// possible, and the point on the marker's line.
std::string clauseForMeters(const PageAnswer &answer, const SpreadAnswer *spread,
                            const SegmentRules &rules, char separator, std::optional<double> &point)
{
    const auto limits = rateLimits(answer, separator, rules, spread);
    if (!limits)
        return answer.outcome().status != bus::Status::Ok || spread == nullptr
                   ? answer.outcome().message
                   : spread->outcome.message;
    const RateLimit *highest = highestPossible(*limits);
    if (highest == nullptr)
        return limitClause((*limits)[0], false);
    point = static_cast<double>(highest->longest);
    return limitClause(*highest, true);
}

// The label for N meters on L km: the verdict on the planned segment.
std::string clauseForSegment(const SegmentVerdict &verdict)
{
    if (!verdict.judged())
        return verdict.outcome.message;
    const RateVerdict &shown = verdict.shownRate();
    const bool works = verdict.highestRate != nullptr;
    // A row of a bus: the bus's rule, which gives the segment no length of its own.
    if (!shown.busMargin.empty())
        return (works ? "bis " + std::string(shown.rate->label) + " möglich"
                      : std::string("bei keiner Baudrate möglich")) +
               ", im Bus begrenzt durch die " + std::string(limitName(shown.limit));
    return limitClause(shown, works);
}

// The planned length as the count page's field reads it, or the message of its rejection.
std::optional<Extended> plannedLength(std::string_view length, char separator, std::string &label)
{
    if (length.empty()) {
        label = bus::kMissingParameters;
        return std::nullopt;
    }
    try {
        const Extended km = bus::StrToFloat(length, separator);
        label = "geplant: " + bus::FloatToStr(km, separator) + " km";
        return km;
    } catch (const bus::Exception &e) {
        label = bus::withFinalPeriod(e.Message());
        return std::nullopt;
    }
}

// The curves, regions and crossings for 1..data.metersMax meters; the length page's answer for
// `at` meters (and the spread supply's, where the meters are spread evenly) is handed to
// atMarker.
// No master's capacity: more than any chart's meters.
constexpr std::int32_t kNoUnitLoads = std::numeric_limits<std::int32_t>::max();

// A named master's figures, where the chart is drawn for one.
const MasterFigures *namedFigures(const ChartMaster &master)
{
    return master.named() ? &master.entry->figures : nullptr;
}

// A named master's supply length for N meters, as the chart shows it: nullopt where the page
// failed or the length is negative.
std::optional<Extended> masterSupplyKm(const ChartMaster &master, std::string_view resistance,
                                       std::string_view meters, Distribution distribution,
                                       char separator)
{
    const SpreadAnswer answer = masterLength(master.entry->figures, resistance, meters,
                                             distribution, master.faultMa, separator);
    if (answer.outcome.status != bus::Status::Ok)
        return std::nullopt;
    const auto km = bus::tryStrToFloat(answer.text, separator);
    return km && *km >= 0 ? km : std::nullopt;
}

template <typename AtMarker>
void drawCurves(ChartData &data, std::string_view resistance, std::string_view capacitance,
                const SegmentRules &rules, const ChartMaster &master, std::optional<int> at,
                AtMarker &&atMarker)
{
    const char separator = data.separator;
    const bool spreadEvenly = rules.distribution == Distribution::Even;
    const MasterFigures *figures = namedFigures(master);
    // The master's own capacitance rule needs C as the pages read it.
    std::optional<Extended> c;
    if (figures && figures->capacitance)
        c = bus::tryStrToFloat(capacitance, separator);
    // A master_ul wins over the master's own unit loads; none: every N is supplied.
    const std::int32_t unitLoads = rules.masterUnitLoads.value_or(
        figures ? figures->unitLoads.value_or(kNoUnitLoads) : kNoUnitLoads);
    data.curves.push_back({CurveKind::Supply, 0, supplyName(master), {}});
    for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
        data.curves.push_back({CurveKind::Rate, r, std::string(bus::kRates[r].label), {}});
        data.regions.push_back({r, std::string(bus::kRates[r].label), {}});
    }
    if (spreadEvenly)
        data.curves.push_back(
            {CurveKind::SpreadSupply,
             0,
             figures ? "Versorgung (Master " + master.entry->designation + ", verteilt)"
                     : spreadSupplyName(),
             {}});
    if (unitLoads != kNoUnitLoads) {
        data.masterUnitLoads = unitLoads;
        data.masterText = "Master: " + bus::IntToStr(unitLoads) +
                          (unitLoads == 1 ? " Lasteinheit" : " Lasteinheiten");
    }
    const auto size = static_cast<std::size_t>(data.metersMax);
    for (Curve &curve : data.curves)
        curve.points.reserve(size);
    for (Region &region : data.regions)
        region.top.reserve(size);

    // Whether the supply limited at the last N where both it and the rate were shown.
    std::array<std::optional<bool>, 3> supplyLimited;
    std::array<std::vector<Crossing>, 3> crossings;
    PageAnswer answer;
    SpreadAnswer spread;
    for (int n = 1; n <= data.metersMax; ++n) {
        const std::string meters = bus::IntToStr(n);
        answer.run(bus::kLengthPage, {resistance, capacitance, meters}, separator);
        const bool ran = answer.outcome().status == bus::Status::Ok;
        // The far end's supply: the window's Edit4, or the named master's budget.
        std::optional<Extended> farEndKm;
        if (!figures)
            farEndKm = answer.value(bus::Field::Edit4, separator);
        else if (ran)
            farEndKm = masterSupplyKm(master, resistance, meters, Distribution::End, separator);
        data.curves[0].points.push_back(!figures ? shownValue(answer, bus::Field::Edit4, separator)
                                        : farEndKm ? std::optional(static_cast<double>(*farEndKm))
                                                   : std::nullopt);
        // The supply that bounds the regions: the far end's, or the spread one's after its page.
        Extended supplyKm = 0;
        std::optional<double> supply;
        if (!spreadEvenly) {
            supply = data.curves[0].points.back();
            if (supply)
                supplyKm = *farEndKm;
        } else if (figures) {
            const auto km =
                ran ? masterSupplyKm(master, resistance, meters, Distribution::Even, separator)
                    : std::nullopt;
            if (km) {
                supplyKm = *km;
                supply = static_cast<double>(*km);
            }
            data.curves.back().points.push_back(supply);
        } else {
            if (answer.outcome().status == bus::Status::Ok) {
                spread = spreadLength(resistance, meters, separator);
                const auto km = spread.outcome.status == bus::Status::Ok
                                    ? bus::tryStrToFloat(spread.text, separator)
                                    : std::nullopt;
                if (km && *km >= 0) {
                    supplyKm = *km;
                    supply = static_cast<double>(*km);
                }
            }
            data.curves.back().points.push_back(supply);
        }
        // Beyond the master's capacity, or its current, no segment works.
        const bool supplied =
            n <= unitLoads && (!figures || masterCurrent(*figures, n, master.faultMa).holds);
        for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
            // The rate's length: the page's, or by the master's own rule ((budget - own) -
            // slave x N) / C.
            std::optional<Extended> rateKm;
            if (!c)
                rateKm = answer.value(bus::kRates[r].length, separator);
            else if (ran && *c != 0)
                rateKm = ((figures->capacitance->budgetNf[r] - figures->capacitance->masterNf) -
                          figures->capacitance->slaveNf * n) /
                         *c;
            const std::optional<double> rate =
                !c                       ? shownValue(answer, bus::kRates[r].length, separator)
                : rateKm && *rateKm >= 0 ? std::optional(static_cast<double>(*rateKm))
                                         : std::nullopt;
            data.curves[r + 1].points.push_back(rate);
            data.regions[r].top.push_back(supply && rate && supplied
                                              ? std::optional(std::min(*supply, *rate))
                                              : std::nullopt);
            if (!supply || !rate)
                continue;
            const bool limits = limitAt(supplyKm, *rateKm).limit == Limit::Supply;
            if (supplyLimited[r] && *supplyLimited[r] != limits)
                crossings[r].push_back({r, n, *supply});
            supplyLimited[r] = limits;
        }
        if (at && n == *at)
            atMarker(answer, spreadEvenly ? &spread : nullptr);
    }
    for (const auto &rate : crossings)
        data.crossings.insert(data.crossings.end(), rate.begin(), rate.end());
}

ChartData emptyChart(std::string_view resistance, std::string_view capacitance, char separator,
                     int metersMax, std::optional<int> marker, const ChartMaster &master)
{
    ChartData data;
    data.title = std::string(resistance) + " Ohm/km, " + std::string(capacitance) + " nF/km";
    if (master.named())
        data.title += ", Master " + master.entry->designation;
    data.separator = separator;
    data.metersMax = std::max(metersMax, marker.value_or(1));
    return data;
}

// The planned length's line and the marker's label on it.
void markSegment(ChartData &data, int marker, std::string_view length,
                 const SegmentVerdict &verdict)
{
    data.marker = marker;
    data.markerKm = data.plannedKm;
    data.markerText = std::to_string(marker) + " Zähler, " + std::string(length) +
                      " km: " + clauseForSegment(verdict);
}

void markLength(ChartData &data, std::string_view length)
{
    if (const auto km = plannedLength(length, data.separator, data.plannedText))
        data.plannedKm = static_cast<double>(*km);
}

} // namespace

namespace {

// A marker on a named master: the row's verdict on it, as a plant judges it; without a length,
// the highest rate at which any cable of N meters is possible, which no length changes (judged
// on 1 km, where the count page divides by no zero).
ChartData masterChart(std::string_view resistance, std::string_view capacitance, char separator,
                      int metersMax, int marker, std::optional<std::string_view> length,
                      const SegmentRules &rules, const ChartMaster &master)
{
    PlantSegment segment;
    segment.resistance = std::string(resistance);
    segment.capacitance = std::string(capacitance);
    segment.meters = bus::IntToStr(marker);
    segment.length = length ? std::string(*length) : "1";
    segment.distribution = std::string(distributionKey(rules.distribution));
    if (rules.masterUnitLoads)
        segment.masterUnitLoads = bus::IntToStr(*rules.masterUnitLoads);
    PlantOptions options;
    options.master = master.entry;
    options.faultMa = master.faultMa;
    const JudgedSegment judged = judgePlantSegment(std::move(segment), separator, options);
    if (length)
        return chartData(resistance, capacitance, separator, metersMax, marker, *length,
                         judged.verdict, master);
    ChartData data = emptyChart(resistance, capacitance, separator, metersMax, marker, master);
    drawCurves(data, resistance, capacitance, rules, master, std::nullopt,
               [](const PageAnswer &, const SpreadAnswer *) {});
    data.marker = marker;
    const SegmentVerdict &verdict = judged.verdict;
    if (!verdict.judged()) {
        data.markerText = std::to_string(marker) + " Zähler: " + verdict.outcome.message;
        return data;
    }
    const RateVerdict *highest = nullptr;
    for (const RateVerdict &rate : verdict.rates)
        if (rate.possible)
            highest = &rate;
    if (highest != nullptr)
        data.markerKm = static_cast<double>(highest->longest);
    data.markerText =
        std::to_string(marker) + " Zähler: " +
        (highest != nullptr ? limitClause(*highest, true) : limitClause(verdict.rates[0], false));
    return data;
}

} // namespace

std::string supplyName()
{
    return "Versorgung (" + bus::FloatToStr(bus::kSupplyVolts, ',') + " V)";
}

bool ChartMaster::named() const
{
    return entry != nullptr && (!isWindowRules(entry->figures) || faultMa != 0);
}

std::string supplyName(const ChartMaster &master)
{
    return master.named() ? "Versorgung (Master " + master.entry->designation + ")" : supplyName();
}

std::string spreadSupplyName()
{
    return "Versorgung (" + bus::FloatToStr(bus::kSupplyVolts, ',') + " V, verteilt)";
}

ChartData chartData(std::string_view resistance, std::string_view capacitance, char separator,
                    int metersMax, std::optional<int> marker,
                    std::optional<std::string_view> length, const SegmentRules &rules,
                    const ChartMaster &master)
{
    if (marker && master.named())
        return masterChart(resistance, capacitance, separator, metersMax, *marker, length, rules,
                           master);
    if (marker && length) {
        const std::string meters = bus::IntToStr(*marker);
        return chartData(
            resistance, capacitance, separator, metersMax, *marker, *length,
            judgeSegment({resistance, capacitance, meters, *length}, separator, rules));
    }
    ChartData data = emptyChart(resistance, capacitance, separator, metersMax, marker, master);
    drawCurves(data, resistance, capacitance, rules, master, marker,
               [&](const PageAnswer &answer, const SpreadAnswer *spread) {
                   data.marker = marker;
                   data.markerText =
                       std::to_string(*marker) + " Zähler: " +
                       clauseForMeters(answer, spread, rules, separator, data.markerKm);
               });
    if (length)
        markLength(data, *length);
    return data;
}

ChartData chartData(std::string_view resistance, std::string_view capacitance, char separator,
                    int metersMax, int marker, std::string_view length,
                    const SegmentVerdict &verdict, const ChartMaster &master)
{
    ChartData data = emptyChart(resistance, capacitance, separator, metersMax, marker, master);
    drawCurves(data, resistance, capacitance, verdict.rules, master, std::nullopt,
               [](const PageAnswer &, const SpreadAnswer *) {});
    markLength(data, length);
    markSegment(data, marker, length, verdict);
    return data;
}

} // namespace plan
