/*
 * Turns judged segments, plant tallies and plant verdicts into the German words that the tables,
 * the window and the reports show. Each per-rate function first checks the segment's status and
 * falls back to "-" or to empty text where it was not judged. Otherwise it reads the RateVerdict
 * at the given index and rounds its margins for readers through shownKm and shownCount. It then
 * picks its wording by the limit, in a fixed order: a master limit first, then an impossible rate,
 * then a bus row, then the window's km margin.
 */
#include "plan/verdict_words.h"

#include "bus/computations.h"

namespace plan {

namespace {

// The segment's status decides whether its rates may be read at all, since the rates array is set
// only where the segment was judged.
bool judgedOk(const JudgedSegment &judged)
{
    return judged.status == bus::Status::Ok;
}

} // namespace

std::string_view worksWord(const JudgedSegment &judged, std::size_t rate)
{
    return !judgedOk(judged) ? "-" : judged.verdict.rates[rate].works ? "ja" : "nein";
}

std::string marginWords(const JudgedSegment &judged, std::size_t rate, Numbers numbers)
{
    if (!judgedOk(judged))
        return {};
    const RateVerdict &verdict = judged.verdict.rates[rate];
    // The meters are formatted once here because both the master branch and the last line use
    // them.
    const std::string meters = shownCount(verdict.marginMeters, verdict.separator, numbers);
    // The master limits the meters alone: no length is a margin there.
    if (verdict.limit == Limit::Master || verdict.limit == Limit::MasterCurrent)
        return meters + " Zähler";
    // Checked after the master, because a master limit also makes every rate impossible, and its
    // meter margin is the more telling answer there.
    if (!verdict.possible)
        return "kein Segment möglich";
    // A bus row shows the bus's capacitance left at this rate instead of the segment's own km and
    // meters.
    if (judged.bus)
        return judged.bus->marginNf[rate] + " nF";
    return shownKm(verdict.marginKm, verdict.separator, numbers) + " km, " + meters + " Zähler";
}

std::string rateWords(const JudgedSegment &judged, std::size_t rate, Numbers numbers)
{
    if (!judgedOk(judged))
        return "-";
    const RateVerdict &verdict = judged.verdict.rates[rate];
    // The master cases come before the possible check, so that a master-limited row names which
    // master rule stops it, e.g. "nein, Master, -10 Zähler" rather than "kein Segment möglich".
    if (verdict.limit == Limit::Master)
        return "nein, Master, " + shownCount(verdict.marginMeters, verdict.separator, numbers) +
               " Zähler";
    if (verdict.limit == Limit::MasterCurrent)
        return "nein, Master (Strom), " +
               shownCount(verdict.marginMeters, verdict.separator, numbers) + " Zähler";
    if (!verdict.possible)
        return "nein, kein Segment möglich";
    // A bus has no length left over: its rule is over the whole tree.
    if (judged.bus)
        return (verdict.works ? "ja, " : "nein, ") + std::string(limitName(verdict.limit));
    return (verdict.works ? "ja, " : "nein, ") + std::string(limitName(verdict.limit)) + ", " +
           shownKm(verdict.marginKm, verdict.separator, numbers) + " km";
}

std::string_view rateWords(const bus::Rate *rate)
{
    return rate != nullptr ? rate->label : "keine";
}

std::string_view shortLimitName(Limit limit)
{
    // Only the spread supply gets a shorter name; every other limit keeps its full name.
    return limit == Limit::SpreadSupply ? "verteilt" : limitName(limit);
}

std::string_view distributionWords(std::string_view distribution)
{
    if (distribution == "even")
        return "verteilt";
    // An empty cell counts as the end distribution, the default of SegmentRules; an unknown text
    // passes through unchanged.
    if (distribution.empty() || distribution == "end")
        return "am Ende";
    return distribution;
}

std::string_view deviationWords(const Comparison &comparison)
{
    // A set deviation means a comparison was made; without one, a recorded problem means the text
    // could not be read.
    if (comparison.deviates)
        return *comparison.deviates ? "über 10 %" : "im Rahmen";
    return comparison.problem.empty() ? "" : "nicht lesbar";
}

std::string measurementWords(const JudgedSegment &judged)
{
    static constexpr std::string_view kNames[] = {"Schleife", "Ruhestrom", "Spannungsabfall"};
    std::string off;
    bool compared = false;
    // kNames is indexed by the same m as kMeasured, so both must list the measurements in the same
    // order.
    for (std::size_t m = 0; m < kMeasured.size(); ++m) {
        const std::optional<bool> deviates = judged.measured[m].deviates;
        // Tracks whether anything was compared at all: all within range gives "im Rahmen", nothing
        // compared gives empty text.
        compared = compared || deviates.has_value();
        if (deviates.value_or(false)) {
            if (!off.empty())
                off += ", ";
            off += kNames[m];
        }
    }
    if (!off.empty())
        return "Abweichung über 10 %: " + off;
    return compared ? "im Rahmen" : "";
}

std::string segmentCount(std::size_t count)
{
    return count == 1 ? "1 Segment" : std::to_string(count) + " Segmente";
}

std::string rowCount(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " Zeile" : " Zeilen");
}

std::string noRateWords(const PlantTally &tally)
{
    const std::size_t without = tally.withoutRate();
    // With segments present and none without a rate, the last line holds: each segment works
    // somewhere, but no rate suits all.
    if (tally.segments() == 0)
        return "Die Anlage hat keine Segmente.";
    if (without == 1)
        return "Ein Segment arbeitet bei keiner Baudrate, oder seine Zeile ist nicht lesbar.";
    if (without > 1)
        return std::to_string(without) +
               " Segmente arbeiten bei keiner Baudrate, oder ihre Zeilen sind nicht lesbar.";
    return "Jedes Segment arbeitet bei einer Baudrate, doch bei keiner arbeiten alle.";
}

std::string fixedWindowFieldsWords()
{
    return "Die Felder zeigen, was das Programm mbusplan für dieselben Eingaben zeigt; seine "
           "Zusammenfassung nennt stets " +
           std::string(bus::kSummaryBaud) + " Bits/s. Ob das Segment arbeitet, sagt das Urteil.";
}

std::string plantRateWords(const PlantTally &tally)
{
    if (tally.segments() == 0)
        return "keine Segmente";
    const bus::Rate *rate = tally.highestRate();
    return rate != nullptr ? "höchste Baudrate " + std::string(rate->label)
                           : "keine Baudrate, bei der jedes Segment arbeitet";
}

std::string failingList(const std::vector<std::string> &names, std::size_t failing)
{
    std::string list;
    for (const std::string &name : names) {
        if (!list.empty())
            list += ", ";
        list += "„";
        // A CR directly before an LF is dropped, so "A\r\nB" becomes "A B" with one space; a lone
        // CR, LF or tab each becomes a space.
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (name[i] == '\r' && i + 1 < name.size() && name[i + 1] == '\n')
                continue;
            list += name[i] == '\r' || name[i] == '\n' || name[i] == '\t' ? ' ' : name[i];
        }
        list += "“";
    }
    // Only the names not given are counted here: 1 name with 4 failing adds " und 3 weitere".
    if (failing > names.size())
        list += " und " + std::to_string(failing - names.size()) + " weitere";
    return list;
}

std::string failingWords(const PlantVerdict &plant)
{
    if (plant.segments() == 0)
        return {};
    // Where a next rate exists, the names that fail there are listed together with the tally's
    // full count at that rate; otherwise all segments work at the last of bus::kRates.
    if (const bus::Rate *next = plant.nextRate())
        return "Bei " + std::string(next->label) +
               " scheitern: " + failingList(plant.failing(), plant.tally().failingAtNext());
    return "Jedes Segment arbeitet bei " + std::string(bus::kRates.back().label) + ".";
}

} // namespace plan
