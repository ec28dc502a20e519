/*
 * Judges a segment from the length page (for N) and the count page (for L). With even spacing it
 * also runs the spread answers, but only where their page ended Ok. rateLimits compares, per rate,
 * the supply's length with the capacitance's length, and applies a master's limit to all rates.
 * judgeSegment keeps the first failing outcome; otherwise it fills each rate's verdict with its
 * margins and the highest working rate. The remaining functions word limits, margins and verdicts
 * in German.
 */
#include "plan/verdict.h"

#include <algorithm>

#include "bus/conversions.h"

namespace plan {

namespace {

using bus::Extended;

// A text of FloatToStr without its sign.
std::string_view magnitude(std::string_view text)
{
    return text.starts_with('-') ? text.substr(1) : text;
}

} // namespace

// SpreadSupply falls out of the switch to the final return, which also covers any value the cases
// do not list.
std::string_view limitName(Limit limit)
{
    switch (limit) {
    case Limit::Supply:
        return "Versorgung";
    case Limit::Capacitance:
        return "Kapazität";
    case Limit::Master:
        return "Master";
    case Limit::MasterCapacitance:
        return "Kapazität (Master)";
    case Limit::MasterCurrent:
        return "Master (Strom)";
    case Limit::SpreadSupply:
        break;
    }
    return "Versorgung (verteilt)";
}

std::string_view distributionKey(Distribution distribution)
{
    return distribution == Distribution::Even ? "even" : "end";
}

std::optional<Distribution> parseDistribution(std::string_view text)
{
    // Only the exact keys "end" and "even" parse; any other text gives nullopt.
    if (text == "end")
        return Distribution::End;
    if (text == "even")
        return Distribution::Even;
    return std::nullopt;
}

RateLimit limitAt(Extended supplyKm, Extended rateKm)
{
    RateLimit at;
    // The shorter length wins, and a tie counts as Supply. For example, supply 2.844 km against a
    // rate length of 1 km gives Capacitance with longest 1; a negative longest makes the rate
    // impossible.
    at.limit = supplyKm <= rateKm ? Limit::Supply : Limit::Capacitance;
    at.longest = std::min(supplyKm, rateKm);
    at.possible = at.longest >= 0;
    return at;
}

std::optional<std::array<RateLimit, 3>> rateLimits(const PageAnswer &lengthPage, char separator,
                                                   const SegmentRules &rules,
                                                   const SpreadAnswer *spread)
{
    if (lengthPage.outcome().status != bus::Status::Ok)
        return std::nullopt;
    const bool spreadEvenly = rules.distribution == Distribution::Even;
    if (spreadEvenly && (spread == nullptr || spread->outcome.status != bus::Status::Ok))
        return std::nullopt;
    // The page ran to its end, so every text here reads back; the spread length as its text
    // reads back too, as Edit4's does.
    const Extended supplyKm = spreadEvenly ? *bus::tryStrToFloat(spread->text, separator)
                                           : *lengthPage.value(bus::Field::Edit4, separator);
    // The master check is the same for every rate: Edit6, read as an integer, against the master's
    // unit loads.
    const bool masterExceeded =
        rules.masterUnitLoads &&
        *bus::tryStrToInt(*lengthPage.find(bus::Field::Edit6)) > *rules.masterUnitLoads;
    std::array<RateLimit, 3> limits;
    for (std::size_t i = 0; i < bus::kRates.size(); ++i) {
        const bus::Rate &rate = bus::kRates[i];
        RateLimit &at = limits[i];
        const Extended rateKm = *lengthPage.value(rate.length, separator);
        at = limitAt(supplyKm, rateKm);
        at.rateKm = rateKm;
        at.rate = &rate;
        at.separator = separator;
        // The spread relabel comes first and the master check last, so an exceeded master
        // overrides every rate's limit and marks it impossible.
        if (spreadEvenly && at.limit == Limit::Supply)
            at.limit = Limit::SpreadSupply;
        if (masterExceeded) {
            at.limit = Limit::Master;
            at.possible = false;
            at.masterUnitLoads = *rules.masterUnitLoads;
        }
    }
    return limits;
}

std::string RateLimit::longestKm() const
{
    return bus::FloatToStr(longest, separator);
}

const RateLimit *highestPossible(const std::array<RateLimit, 3> &limits)
{
    const RateLimit *highest = nullptr;
    // The scan keeps the last possible entry in kRates order, and returns nullptr when none is
    // possible.
    for (const RateLimit &at : limits)
        if (at.possible)
            highest = &at;
    return highest;
}

const RateVerdict &SegmentVerdict::shownRate() const
{
    for (const RateVerdict &at : rates)
        if (at.rate == highestRate)
            return at;
    // When highestRate matches no entry, e.g. because no rate works and it was never set, the
    // first rate is shown.
    return rates[0];
}

SegmentVerdict judgeSegment(const Segment &segment, char separator, const SegmentRules &rules,
                            Judging judging)
{
    SegmentVerdict verdict;
    verdict.rules = rules;
    const bool spreadEvenly = rules.distribution == Distribution::Even;
    verdict.lengthPage.run(bus::kLengthPage,
                           {segment.resistance, segment.capacitance, segment.meters}, separator);
    verdict.countPage.run(bus::kCountPage,
                          {segment.resistance, segment.capacitance, segment.length}, separator);
    // The spread supply runs only where its page has run to its end on the same texts.
    const auto ran = [](const PageAnswer &page) {
        return page.outcome().status == bus::Status::Ok;
    };
    if (spreadEvenly && ran(verdict.lengthPage))
        verdict.spreadLength = spreadLength(segment.resistance, segment.meters, separator);
    if (spreadEvenly && ran(verdict.countPage))
        verdict.spreadCount = spreadCount(segment.resistance, segment.length, separator);
    verdict.limits = rateLimits(verdict.lengthPage, separator, rules,
                                verdict.spreadLength ? &*verdict.spreadLength : nullptr);
    // Failures are checked in this order: length page, spread length, count page, spread count.
    // The first one not Ok becomes the verdict's outcome, and a spread that never ran is skipped
    // as nullptr.
    const bus::Outcome *failure = nullptr;
    const std::array<const bus::Outcome *, 4> order{
        &verdict.lengthPage.outcome(),
        verdict.spreadLength ? &verdict.spreadLength->outcome : nullptr,
        &verdict.countPage.outcome(),
        verdict.spreadCount ? &verdict.spreadCount->outcome : nullptr};
    for (const bus::Outcome *outcome : order) {
        if (failure == nullptr && outcome != nullptr && outcome->status != bus::Status::Ok)
            failure = outcome;
    }
    if (failure != nullptr) {
        verdict.outcome = *failure;
        return verdict;
    }
    // PagesAndLimits stops here, leaving rates and highestRate at their defaults.
    if (judging == Judging::PagesAndLimits)
        return verdict;

    // Both pages ran to their end, so every text here reads back (the planned L and N as the
    // pages read them, the spread count as its text reads back).
    const Extended supplyMeters = spreadEvenly
                                      ? *bus::tryStrToFloat(verdict.spreadCount->text, separator)
                                      : *verdict.countPage.value(bus::Field::Edit19, separator);
    const Extended plannedKm = *bus::tryStrToFloat(segment.length, separator);
    const Extended plannedMeters = *bus::tryStrToInt(segment.meters);
    for (std::size_t i = 0; i < bus::kRates.size(); ++i) {
        const RateLimit &limit = (*verdict.limits)[i];
        const Extended rateMeters = *verdict.countPage.value(limit.rate->count, separator);
        RateVerdict &at = verdict.rates[i];
        static_cast<RateLimit &>(at) = limit;
        // A cable of negative length is no plan: it works nowhere, though it is shorter than
        // every limit.
        at.works = limit.limit != Limit::Master && plannedKm >= 0 && plannedKm <= limit.longest;
        at.marginKm = bus::FloatToStr(limit.longest - plannedKm, separator);
        // Allowed meters are the smaller of the supply's and the rate's counts, capped by the
        // master. Under a master limit they are the master's loads, so master 40 with 50 planned
        // gives the margin "-10".
        Extended meters = std::min(supplyMeters, rateMeters);
        if (limit.limit == Limit::Master)
            meters = *rules.masterUnitLoads;
        else if (rules.masterUnitLoads)
            meters = std::min<Extended>(meters, *rules.masterUnitLoads);
        at.marginMeters = bus::FloatToStr(meters - plannedMeters, separator);
        if (at.works)
            verdict.highestRate = limit.rate;
    }
    return verdict;
}

std::string marginWords(std::string_view margin)
{
    // "-3" gives "3 über der Grenze"; "3" gives "Reserve 3".
    if (margin.starts_with('-'))
        return std::string(magnitude(margin)) + " über der Grenze";
    return "Reserve " + std::string(margin);
}

std::string masterRoomWords(std::int32_t unitLoads, std::int64_t left)
{
    // For example, (40, -10) gives "40 Lasteinheiten, 10 Zähler zu viel".
    return bus::IntToStr(unitLoads) + " Lasteinheiten, " +
           (left < 0 ? std::to_string(-left) + " Zähler zu viel" : std::to_string(left) + " frei");
}

std::string verdictSentence(const RateVerdict &verdict, Numbers numbers)
{
    const std::string marginKm = shownKm(verdict.marginKm, verdict.separator, numbers);
    const std::string marginMeters = shownCount(verdict.marginMeters, verdict.separator, numbers);
    std::string sentence(verdict.rate->label);
    // The cases are checked in order: master loads, master current, a bus row (busMargin set), no
    // possible length, then the segment's own length and meter margins.
    if (verdict.limit == Limit::Master) {
        sentence += ": nicht möglich – der Master speist ";
        sentence += bus::IntToStr(verdict.masterUnitLoads);
        sentence += verdict.masterUnitLoads == 1 ? " Lasteinheit; " : " Lasteinheiten; ";
        sentence += magnitude(marginMeters);
        sentence += " Zähler zu viel.";
        return sentence;
    }
    if (verdict.limit == Limit::MasterCurrent) {
        sentence += ": nicht möglich – der Master liefert den Strom der Zähler nicht.";
        return sentence;
    }
    const std::string rule = "die " + std::string(limitName(verdict.limit));
    if (!verdict.busMargin.empty()) {
        sentence += verdict.works ? ": möglich – im Bus begrenzt durch "
                                  : ": nicht möglich – im Bus begrenzt durch ";
        sentence += rule;
        sentence += "; ";
        sentence += marginWords(verdict.busMargin);
        sentence += '.';
        return sentence;
    }
    if (!verdict.possible) {
        sentence += ": kein Segment möglich – ";
        sentence += rule;
        sentence += " lässt keine Länge zu.";
        return sentence;
    }
    sentence += verdict.works ? ": möglich – " : ": nicht möglich – ";
    sentence += rule;
    sentence += " erlaubt ";
    sentence += shownKm(verdict.longestKm(), verdict.separator, numbers);
    sentence += " km; ";
    if (marginKm.starts_with('-')) {
        sentence += magnitude(marginKm);
        sentence += " km zu lang, ";
    } else {
        sentence += "Reserve ";
        sentence += marginKm;
        sentence += " km, ";
    }
    sentence += magnitude(marginMeters);
    sentence += marginMeters.starts_with('-') ? " Zähler zu viel." : " Zähler frei.";
    return sentence;
}

std::string rateKey(const bus::Rate &rate)
{
    // The key is the baud rate's digits alone, e.g. "9600".
    return std::to_string(rate.baud);
}

} // namespace plan
