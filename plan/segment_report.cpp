#include "plan/segment_report.h"

#include "bus/conversions.h"
#include "plan/page_answer.h"

namespace plan {

namespace {

// For each rate: the rule that limits the cable for N meters, and what the other rule leaves.
std::array<RateNote, 3> rateNotes(const SegmentReport &report)
{
    const SegmentVerdict &verdict = report.verdict;
    std::array<RateNote, 3> notes;
    for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
        RateNote &note = notes[r];
        note.rate = &bus::kRates[r];
        if (!verdict.limited()) {
            note.text = verdict.lengthPage.outcome().message;
            continue;
        }
        const RateLimit &limit = verdict.rates[r];
        if (limit.limit == Limit::Supply) {
            note.kind = RateNote::Kind::Supply;
            note.text = "Kapazität: " + std::string(*verdict.lengthPage.find(bus::Field::Edit5)) +
                        " nF von " + std::to_string(note.rate->budgetNf) + " nF";
        } else if (!limit.possible) {
            note.kind = RateNote::Kind::NoSegment;
            note.text = "kein Segment: die Zähler allein brauchen mehr als " +
                        std::to_string(note.rate->budgetNf) + " nF";
        } else {
            // What the supply allows on the shorter cable that the capacitance permits.
            note.kind = RateNote::Kind::Capacitance;
            note.rateKm = *verdict.lengthPage.find(note.rate->length);
            const PageAnswer atRateLength =
                answerPage(bus::kCountPage, {report.resistance, report.capacitance, note.rateKm},
                           report.separator);
            const auto allowed = atRateLength.find(bus::Field::Edit19);
            note.text = allowed ? "Versorgung: " + report.meters + " von " + std::string(*allowed) +
                                      " Zählern"
                                : "Versorgung: " + atRateLength.outcome().message;
        }
    }
    return notes;
}

} // namespace

SegmentReport reportSegment(const Segment &segment, SegmentVerdict verdict, char separator)
{
    SegmentReport report{std::string(segment.resistance),
                         std::string(segment.capacitance),
                         std::string(segment.meters),
                         std::string(segment.length),
                         separator,
                         std::move(verdict),
                         {},
                         {}};
    report.notes = rateNotes(report);
    const auto meters = bus::tryStrToInt(segment.meters);
    if (meters && *meters >= 1 && *meters <= kMaxChartMeters) {
        report.chart = chartData(segment.resistance, segment.capacitance, separator,
                                 kDefaultChartMeters, *meters, segment.length, report.verdict);
    } else {
        report.chart = chartData(segment.resistance, segment.capacitance, separator,
                                 kDefaultChartMeters, std::nullopt, segment.length);
    }
    return report;
}

SegmentReport reportSegment(const Segment &segment, char separator)
{
    return reportSegment(segment, judgeSegment(segment, separator), separator);
}

std::string rulesText()
{
    const auto number = [](bus::Extended value) { return bus::FloatToStr(value, ','); };
    std::string budgets;
    for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
        const bus::Rate &rate = bus::kRates[r];
        budgets += r == 0 ? "" : r + 1 < bus::kRates.size() ? ", " : " und ";
        budgets += "bei " + std::string(rate.label) + " " + std::to_string(rate.budgetNf) + " nF";
    }
    return "Versorgung: jeder Zähler nimmt " + number(bus::kAmpsPerMeter * 1000) +
           " mA auf, und der Spannungsabfall auf dem Kabel (Kabelwiderstand mal Länge mal Strom) "
           "darf " +
           number(bus::kSupplyVolts) +
           " V erreichen. Kapazität: jeder Zähler zählt 1 nF zur Kapazität des Kabels; die Summe "
           "darf " +
           budgets + " erreichen. Die Zusammenfassung nennt stets " +
           std::string(bus::kSummaryBaud) +
           " Bits/s. Alle Werte sind die Ergebnisse, die das Programm mbusplan für dieselben "
           "Eingaben zeigt.";
}

} // namespace plan
