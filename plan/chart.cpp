#include "plan/chart.h"
#include "plan/typeset.h"

#include <algorithm>
#include <array>

#include "bus/conversions.h"
#include "bus/exceptions.h"
#include "plan/page_answer.h"
#include "plan/verdict.h"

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

// The curves' colours (a palette that stays apart for the common kinds of colour blindness)
// and dash patterns, so that each curve is known in greyscale too.
struct CurveStyle {
    QColor colour;
    QList<qreal> dashes;
};
const std::array<CurveStyle, 4> &curveStyles()
{
    static const std::array<CurveStyle, 4> styles{{
        {QColor(0xd5, 0x5e, 0x00), {}},                 // supply: solid
        {QColor(0x00, 0x72, 0xb2), {7, 3}},             // 300 Bit/s: dashes
        {QColor(0x00, 0x9e, 0x73), {7, 2.5, 1.5, 2.5}}, // 2400 Bit/s: dash and dot
        {QColor(0xcc, 0x79, 0xa7), {2, 1.5}},           // 9600 Bit/s: dots
    }};
    return styles;
}

// What limits at one rate, as the marker's label words it.
struct RateLimit {
    const bus::Rate *rate = nullptr;
    Limit limit = Limit::Supply;
    std::string longestKm; // min(supply, rate's length), as FloatToStr gives it
    bool possible = true;  // the limiting length leaves some cable
};

// "bis 2400 Bits/s möglich, begrenzt durch die Versorgung (höchstens 2,844 km)", or for a
// segment that works at no rate the rule at the lowest.
QString limitClause(const RateLimit &at, bool works)
{
    const QString rule = QStringLiteral("die ") + qtText(limitName(at.limit));
    if (!works && !at.possible)
        return QStringLiteral("bei keiner Baudrate möglich: %1 lässt keine Länge zu").arg(rule);
    return QStringLiteral("%1, begrenzt durch %2 (höchstens %3 km)")
        .arg(works ? QStringLiteral("bis %1 möglich").arg(qtText(at.rate->label))
                   : QStringLiteral("bei keiner Baudrate möglich"),
             rule, qtText(at.longestKm));
}

// The label for N meters alone, from the length page for N: the highest rate at which a cable
// of N meters can have any length, and the point on the marker's line.
QString clauseForMeters(const PageAnswer &answer, char separator, std::optional<double> &point)
{
    if (answer.outcome().status != bus::Status::Ok)
        return qtText(answer.outcome().message);
    // The page ran to its end, so each of these texts reads back.
    const Extended supply = *answer.value(bus::Field::Edit4, separator);
    RateLimit lowest;
    const RateLimit *highest = nullptr;
    std::array<RateLimit, 3> limits;
    for (std::size_t i = 0; i < bus::kRates.size(); ++i) {
        const Extended rateKm = *answer.value(bus::kRates[i].length, separator);
        const Extended longest = std::min(supply, rateKm);
        limits[i] = {&bus::kRates[i], supply <= rateKm ? Limit::Supply : Limit::Capacitance,
                     bus::FloatToStr(longest, separator), longest > 0};
        if (limits[i].possible) {
            highest = &limits[i];
            point = static_cast<double>(longest);
        }
    }
    return highest != nullptr ? limitClause(*highest, true) : limitClause(limits[0], false);
}

// The label for N meters on L km: the verdict on the planned segment.
QString clauseForSegment(const SegmentVerdict &verdict)
{
    if (!verdict.judged())
        return qtText(verdict.outcome.message);
    const RateVerdict *highest = &verdict.rates[0];
    for (const RateVerdict &at : verdict.rates)
        if (at.works)
            highest = &at;
    return limitClause({highest->rate, highest->limit, highest->longestKm, highest->possible},
                       verdict.highestRate != nullptr);
}

// The planned length as the count page's field reads it, or the message of its rejection.
std::optional<Extended> plannedLength(std::string_view length, char separator, QString &label)
{
    if (length.empty()) {
        label = qtText(bus::kMissingParameters);
        return std::nullopt;
    }
    try {
        const Extended km = bus::StrToFloat(length, separator);
        label = QStringLiteral("geplant: %1 km").arg(qtText(bus::FloatToStr(km, separator)));
        return km;
    } catch (const bus::Exception &e) {
        label = qtText(bus::withFinalPeriod(e.Message()));
        return std::nullopt;
    }
}

} // namespace

QString supplyName()
{
    return QStringLiteral("Versorgung (%1 V)")
        .arg(QString::fromStdString(bus::FloatToStr(bus::kSupplyVolts, ',')));
}

ChartData chartData(const std::string &resistance, const std::string &capacitance, char separator,
                    int metersMax, std::optional<int> marker,
                    std::optional<std::string_view> length)
{
    ChartData data;
    data.title = QString::fromStdString(resistance) + QStringLiteral(" Ohm/km, ") +
                 QString::fromStdString(capacitance) + QStringLiteral(" nF/km");
    data.separator = separator;
    data.metersMax = std::max(metersMax, marker.value_or(1));
    const auto &styles = curveStyles();
    data.curves.push_back({supplyName(), styles[0].colour, styles[0].dashes, {}});
    for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
        const CurveStyle &style = styles[r + 1];
        data.curves.push_back({qtText(bus::kRates[r].label), style.colour, style.dashes, {}});
        data.regions.push_back({qtText(bus::kRates[r].label), style.colour, {}});
    }
    const bus::Field curveFields[] = {bus::Field::Edit4, bus::kRates[0].length,
                                      bus::kRates[1].length, bus::kRates[2].length};
    const auto size = static_cast<std::size_t>(data.metersMax);
    for (Curve &curve : data.curves)
        curve.points.reserve(size);
    for (Region &region : data.regions)
        region.top.reserve(size);

    // Whether the supply limited at the last N where both it and the rate were shown.
    std::array<std::optional<bool>, 3> supplyLimited;
    std::vector<Crossing> crossings[3];
    QString markerClause;
    PageAnswer answer;
    for (int n = 1; n <= data.metersMax; ++n) {
        const std::string meters = bus::IntToStr(n);
        answer.run(bus::kLengthPage, {resistance, capacitance, meters}, separator);
        for (std::size_t c = 0; c < data.curves.size(); ++c)
            data.curves[c].points.push_back(shownValue(answer, curveFields[c], separator));
        const auto &supply = data.curves[0].points.back();
        for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
            const auto &rate = data.curves[r + 1].points.back();
            data.regions[r].top.push_back(supply && rate ? std::optional(std::min(*supply, *rate))
                                                         : std::nullopt);
            if (!supply || !rate)
                continue;
            // The same comparison as the verdict's, on the values as the texts read back.
            const bool limits = *answer.value(bus::Field::Edit4, separator) <=
                                *answer.value(bus::kRates[r].length, separator);
            if (supplyLimited[r] && *supplyLimited[r] != limits)
                crossings[r].push_back({r, n, *supply});
            supplyLimited[r] = limits;
        }
        if (marker && n == *marker && !length) {
            data.marker = n;
            markerClause = clauseForMeters(answer, separator, data.markerKm);
        }
    }
    for (const auto &rate : crossings)
        data.crossings.insert(data.crossings.end(), rate.begin(), rate.end());

    std::string lengthLabel;
    if (length) {
        const auto km = plannedLength(*length, separator, data.plannedText);
        if (km)
            data.plannedKm = static_cast<double>(*km);
        lengthLabel = ", " + std::string(*length) + " km";
        if (marker) {
            data.marker = marker;
            data.markerKm = data.plannedKm;
            const std::string meters = bus::IntToStr(*marker);
            markerClause = clauseForSegment(
                judgeSegment({resistance, capacitance, meters, *length}, separator));
        }
    }
    if (data.marker) {
        data.markerText = QStringLiteral("%1 Zähler%2: %3")
                              .arg(*data.marker)
                              .arg(QString::fromStdString(lengthLabel), markerClause);
    }
    return data;
}

} // namespace plan
