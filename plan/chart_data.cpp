#include "plan/chart_data.h"

#include <algorithm>
#include <array>

#include "bus/conversions.h"
#include "bus/exceptions.h"
#include "plan/page_answer.h"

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
    const std::string rule = "die " + std::string(limitName(at.limit));
    if (!works && !at.possible)
        return "bei keiner Baudrate möglich: " + rule + " lässt keine Länge zu";
    return (works ? "bis " + std::string(at.rate->label) + " möglich"
                  : std::string("bei keiner Baudrate möglich")) +
           ", begrenzt durch " + rule + " (höchstens " + at.longestKm() + " km)";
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
    return limitClause(verdict.shownRate(), verdict.highestRate != nullptr);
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
template <typename AtMarker>
void drawCurves(ChartData &data, std::string_view resistance, std::string_view capacitance,
                const SegmentRules &rules, std::optional<int> at, AtMarker &&atMarker)
{
    const char separator = data.separator;
    const bool spreadEvenly = rules.distribution == Distribution::Even;
    data.curves.push_back({CurveKind::Supply, 0, supplyName(), {}});
    for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
        data.curves.push_back({CurveKind::Rate, r, std::string(bus::kRates[r].label), {}});
        data.regions.push_back({r, std::string(bus::kRates[r].label), {}});
    }
    if (spreadEvenly)
        data.curves.push_back({CurveKind::SpreadSupply, 0, spreadSupplyName(), {}});
    if (rules.masterUnitLoads) {
        data.masterUnitLoads = *rules.masterUnitLoads;
        data.masterText = "Master: " + bus::IntToStr(*rules.masterUnitLoads) +
                          (*rules.masterUnitLoads == 1 ? " Lasteinheit" : " Lasteinheiten");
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
        data.curves[0].points.push_back(shownValue(answer, bus::Field::Edit4, separator));
        // The supply that bounds the regions: the far end's, or the spread one's after its page.
        Extended supplyKm = 0;
        std::optional<double> supply;
        if (!spreadEvenly) {
            supply = data.curves[0].points.back();
            if (supply)
                supplyKm = *answer.value(bus::Field::Edit4, separator);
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
        // Beyond the master's capacity no segment works.
        const bool supplied = !rules.masterUnitLoads || n <= *rules.masterUnitLoads;
        for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
            const auto rate = shownValue(answer, bus::kRates[r].length, separator);
            data.curves[r + 1].points.push_back(rate);
            data.regions[r].top.push_back(supply && rate && supplied
                                              ? std::optional(std::min(*supply, *rate))
                                              : std::nullopt);
            if (!supply || !rate)
                continue;
            const bool limits =
                limitAt(supplyKm, *answer.value(bus::kRates[r].length, separator)).limit ==
                Limit::Supply;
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
                     int metersMax, std::optional<int> marker)
{
    ChartData data;
    data.title = std::string(resistance) + " Ohm/km, " + std::string(capacitance) + " nF/km";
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

std::string supplyName()
{
    return "Versorgung (" + bus::FloatToStr(bus::kSupplyVolts, ',') + " V)";
}

std::string spreadSupplyName()
{
    return "Versorgung (" + bus::FloatToStr(bus::kSupplyVolts, ',') + " V, verteilt)";
}

ChartData chartData(std::string_view resistance, std::string_view capacitance, char separator,
                    int metersMax, std::optional<int> marker,
                    std::optional<std::string_view> length, const SegmentRules &rules)
{
    if (marker && length) {
        const std::string meters = bus::IntToStr(*marker);
        return chartData(
            resistance, capacitance, separator, metersMax, *marker, *length,
            judgeSegment({resistance, capacitance, meters, *length}, separator, rules));
    }
    ChartData data = emptyChart(resistance, capacitance, separator, metersMax, marker);
    drawCurves(data, resistance, capacitance, rules, marker,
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
                    const SegmentVerdict &verdict)
{
    ChartData data = emptyChart(resistance, capacitance, separator, metersMax, marker);
    drawCurves(data, resistance, capacitance, verdict.rules, std::nullopt,
               [](const PageAnswer &, const SpreadAnswer *) {});
    markLength(data, length);
    markSegment(data, marker, length, verdict);
    return data;
}

} // namespace plan
