/*
 * Builds the data for the one-page segment report. reportSegment copies the four texts and a
 * verdict into a SegmentReport, fills one RateNote per rate with rateNotes, and computes the
 * chart. reportBusRow builds the same report for a row of a bus, then replaces the notes with
 * busRateNotes and records the bus and its meters. Where the capacitance limits, rateNotes runs
 * the count page again at that rate's length, and also the spread count when meters are spread
 * evenly. rulesText and distributionText put the rules in German.
 */
#include "plan/segment_report.h"

#include <string_view>

#include "bus/conversions.h"
#include "plan/page_answer.h"
#include "plan/spread.h"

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
        // The limits are absent when the length page or the spread length did not end Ok. In that
        // case each note keeps Kind::Failed and carries the length page's message if that page
        // stopped, else the verdict's own outcome message.
        if (!verdict.limits) {
            note.text = verdict.lengthPage.outcome().status != bus::Status::Ok
                            ? verdict.lengthPage.outcome().message
                            : verdict.outcome.message;
            continue;
        }
        const RateLimit &limit = (*verdict.limits)[r];
        // A master limit marks every rate. The text still says whether the lengths alone would
        // allow a cable (longest not negative) or whether the capacitance leaves none.
        if (limit.limit == Limit::Master) {
            note.kind = RateNote::Kind::Master;
            note.text = report.meters + " Zähler, " + bus::IntToStr(limit.masterUnitLoads) +
                        (limit.masterUnitLoads == 1 ? " Lasteinheit" : " Lasteinheiten") +
                        (limit.possible || limit.longest >= 0
                             ? "; die Längen erlauben " + limit.longestKm() + " km"
                             : "; die Kapazität lässt keine Länge zu");
        } else if (limit.limit == Limit::Supply || limit.limit == Limit::SpreadSupply) {
            note.kind = limit.limit == Limit::Supply ? RateNote::Kind::Supply
                                                     : RateNote::Kind::SpreadSupply;
            // Edit5 is dereferenced unchecked: limits exist only when the length page ended Ok.
            // The text gives that field against the rate's budget, e.g. "Kapazität: 192,2 nF von
            // 300 nF".
            note.text = "Kapazität: " + std::string(*verdict.lengthPage.find(bus::Field::Edit5)) +
                        " nF von " + std::to_string(note.rate->budgetNf) + " nF";
        } else if (!limit.possible) {
            note.kind = RateNote::Kind::NoSegment;
            note.text = "kein Segment: die Zähler allein brauchen mehr als " +
                        std::to_string(note.rate->budgetNf) + " nF";
        } else {
            // What the supply allows on the shorter cable that the capacitance permits.
            note.kind = RateNote::Kind::Capacitance;
            // The rate's length as the length page wrote it becomes L for a fresh count page run.
            // The text then says how many meters the supply would carry on that shorter cable.
            note.rateKm = *verdict.lengthPage.find(note.rate->length);
            const PageAnswer atRateLength =
                answerPage(bus::kCountPage, {report.resistance, report.capacitance, note.rateKm},
                           report.separator);
            // What the supply allows there: the far end's meters, or spread evenly the spread
            // supply's after the page; else why not.
            const auto farEnd = atRateLength.find(bus::Field::Edit19);
            // When the count page stopped before Edit19, the note shows its message instead of a
            // count.
            bool known = farEnd.has_value();
            std::string allowed = known ? std::string(*farEnd) : atRateLength.outcome().message;
            const bool spreadEvenly = verdict.rules.distribution == Distribution::Even;
            // With even spacing, the far-end count is replaced by the spread count on the same
            // length, and a failure there replaces it with the spread's message. For example, with
            // 50 meters planned and 142 allowed, the text reads "Versorgung: 50 von 142 Zählern".
            if (known && spreadEvenly) {
                SpreadAnswer spread = spreadCount(report.resistance, note.rateKm, report.separator);
                known = spread.outcome.status == bus::Status::Ok;
                allowed = known ? std::move(spread.text) : std::move(spread.outcome.message);
            }
            note.text = spreadEvenly ? "Versorgung (verteilt): " : "Versorgung: ";
            note.text += known ? report.meters + " von " + allowed + " Zählern" : allowed;
        }
    }
    return notes;
}

// For each rate: the rule that limits the bus, and where the bus stands by the other.
std::array<RateNote, 3> busRateNotes(const JudgedSegment &judged)
{
    // This relies on the precondition that judged.bus is set, as for a row of a bus of two or more
    // segments.
    const BusCells &bus = *judged.bus;
    std::array<RateNote, 3> notes;
    for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
        const RateVerdict &rate = judged.verdict.rates[r];
        RateNote &note = notes[r];
        note.rate = &bus::kRates[r];
        note.kind = RateNote::Kind::Bus;
        note.limit = rate.limit;
        // Each case names the bus's limiting rule and reports the bus's figure for the other rule.
        // A supply limit gives the capacitance with this rate's margin; a capacitance limit gives
        // the drop to the farthest point with the voltage margin. marginWords turns a negative
        // margin into "über der Grenze".
        switch (rate.limit) {
        case Limit::Supply:
        case Limit::SpreadSupply:
            note.text = "Kapazität des Busses: " + bus.capacitanceNf + " nF, " +
                        marginWords(bus.marginNf[r] + " nF");
            break;
        case Limit::Capacitance:
        case Limit::MasterCapacitance:
            note.text = "Spannungsabfall bis " + bus.farthest + ": " + bus.dropV + " V, " +
                        marginWords(bus.marginV + " V");
            break;
        case Limit::Master:
            note.text = bus.meters + " Zähler, " + bus::IntToStr(rate.masterUnitLoads) +
                        (rate.masterUnitLoads == 1 ? " Lasteinheit" : " Lasteinheiten");
            break;
        case Limit::MasterCurrent:
            note.text = "der Master liefert den Strom der Zähler nicht";
            break;
        }
    }
    return notes;
}

} // namespace

SegmentReport reportBusRow(const JudgedSegment &judged, char separator, const ChartMaster &master)
{
    const PlantSegment &s = judged.segment;
    // The segment's own pages, verdict and chart come first. Only the notes are then swapped for
    // the bus's.
    SegmentReport report = reportSegment({s.resistance, s.capacitance, s.meters, s.length},
                                         judged.verdict, separator, master);
    report.notes = busRateNotes(judged);
    report.bus = s.bus;
    report.busMeters = judged.bus->meters;
    return report;
}

SegmentReport reportSegment(const Segment &segment, SegmentVerdict verdict, char separator,
                            const ChartMaster &master)
{
    // The initializer follows SegmentReport's field order: the four texts, the separator and the
    // moved verdict, then the notes, chart, bus and busMeters left empty.
    SegmentReport report{std::string(segment.resistance),
                         std::string(segment.capacitance),
                         std::string(segment.meters),
                         std::string(segment.length),
                         separator,
                         std::move(verdict),
                         {},
                         {},
                         {},
                         {}};
    // This must read report.verdict, because the parameter has been moved from. The notes only
    // need the texts and the verdict already stored.
    report.notes = rateNotes(report);
    const auto meters = bus::tryStrToInt(segment.meters);
    // The chart marks the planned count only when N parses and lies in 1..kMaxChartMeters.
    // Otherwise, e.g. for "0" or an unreadable text, it is drawn from the rules alone.
    if (meters && *meters >= 1 && *meters <= kMaxChartMeters) {
        report.chart =
            chartData(segment.resistance, segment.capacitance, separator, kDefaultChartMeters,
                      *meters, segment.length, report.verdict, master);
    } else {
        report.chart =
            chartData(segment.resistance, segment.capacitance, separator, kDefaultChartMeters,
                      std::nullopt, segment.length, report.verdict.rules, master);
    }
    return report;
}

SegmentReport reportSegment(const Segment &segment, char separator, const SegmentRules &rules)
{
    // The segment is judged with the given rules and no named master, so the chart uses the
    // default ChartMaster.
    return reportSegment(segment, judgeSegment(segment, separator, rules), separator);
}

std::string distributionText(Distribution distribution)
{
    return distribution == Distribution::Even ? "gleichmäßig verteilt" : "alle am fernen Ende";
}

std::string rulesText(const SegmentRules &rules)
{
    // Numbers in the rules text always use a decimal comma, whatever the report's separator,
    // because the sentences are German.
    const auto number = [](bus::Extended value) { return bus::FloatToStr(value, ','); };
    std::string budgets;
    for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
        const bus::Rate &rate = bus::kRates[r];
        // This joins the budgets as "A, B und C": nothing before the first rate, ", " before
        // middle ones and " und " before the last.
        budgets += r == 0 ? "" : r + 1 < bus::kRates.size() ? ", " : " und ";
        budgets += "bei " + std::string(rate.label) + " " + std::to_string(rate.budgetNf) + " nF";
    }
    // The even-distribution and master sentences are appended only when the rules ask for them.
    return "Versorgung: jeder Zähler nimmt " + number(bus::kAmpsPerMeter * 1000) +
           " mA auf, und der Spannungsabfall auf dem Kabel (Kabelwiderstand mal Länge mal Strom) "
           "darf " +
           number(bus::kSupplyVolts) +
           " V erreichen. Kapazität: jeder Zähler zählt 1 nF zur Kapazität des Kabels; die Summe "
           "darf " +
           budgets + " erreichen. Die Zusammenfassung nennt stets " +
           std::string(bus::kSummaryBaud) +
           " Bits/s. Alle Werte sind die Ergebnisse, die das Programm mbusplan für dieselben "
           "Eingaben zeigt." +
           (rules.distribution == Distribution::Even
                ? " Verteilt: die Zähler in gleichen Abständen, der letzte am fernen Ende; der "
                  "Spannungsabfall ist Kabelwiderstand mal Länge mal Strom mal (N + 1) / 2."
                : "") +
           (rules.masterUnitLoads
                ? " Master: er speist " + bus::IntToStr(*rules.masterUnitLoads) +
                      " Lasteinheiten zu je " + number(bus::kAmpsPerMeter * 1000) +
                      " mA; mit mehr Zählern arbeitet das Segment bei keiner Baudrate."
                : "");
}

} // namespace plan
