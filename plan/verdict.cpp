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

std::string_view limitName(Limit limit)
{
    return limit == Limit::Supply ? "Versorgung" : "Kapazität";
}

SegmentVerdict judgeSegment(const Segment &segment, char separator)
{
    SegmentVerdict verdict;
    verdict.lengthPage.run(bus::kLengthPage,
                           {segment.resistance, segment.capacitance, segment.meters}, separator);
    verdict.countPage.run(bus::kCountPage,
                          {segment.resistance, segment.capacitance, segment.length}, separator);
    if (verdict.lengthPage.outcome().status != bus::Status::Ok) {
        verdict.outcome = verdict.lengthPage.outcome();
        return verdict;
    }
    if (verdict.countPage.outcome().status != bus::Status::Ok) {
        verdict.outcome = verdict.countPage.outcome();
        return verdict;
    }

    // Both pages ran to their end, so every text here reads back (the planned L and N as the
    // pages read them).
    const Extended supplyKm = *verdict.lengthPage.value(bus::Field::Edit4, separator);
    const Extended supplyMeters = *verdict.countPage.value(bus::Field::Edit19, separator);
    const Extended plannedKm = *bus::tryStrToFloat(segment.length, separator);
    const Extended plannedMeters = *bus::tryStrToInt(segment.meters);
    for (std::size_t i = 0; i < bus::kRates.size(); ++i) {
        const bus::Rate &rate = bus::kRates[i];
        const Extended rateKm = *verdict.lengthPage.value(rate.length, separator);
        const Extended rateMeters = *verdict.countPage.value(rate.count, separator);
        RateVerdict &at = verdict.rates[i];
        at.rate = &rate;
        at.limit = supplyKm <= rateKm ? Limit::Supply : Limit::Capacitance;
        const Extended longest = std::min(supplyKm, rateKm);
        // A cable of negative length is no plan: it works nowhere, though it is shorter than
        // every limit.
        at.works = plannedKm >= 0 && plannedKm <= supplyKm && plannedKm <= rateKm;
        at.possible = longest >= 0;
        at.longestKm = bus::FloatToStr(longest, separator);
        at.marginKm = bus::FloatToStr(longest - plannedKm, separator);
        at.marginMeters =
            bus::FloatToStr(std::min(supplyMeters, rateMeters) - plannedMeters, separator);
        if (at.works)
            verdict.highestRate = &rate;
    }
    return verdict;
}

std::string verdictSentence(const RateVerdict &verdict)
{
    std::string sentence(verdict.rate->label);
    const std::string_view rule =
        verdict.limit == Limit::Supply ? "die Versorgung" : "die Kapazität";
    if (!verdict.possible) {
        sentence += ": kein Segment möglich – ";
        sentence += rule;
        sentence += " lässt keine Länge zu.";
        return sentence;
    }
    sentence += verdict.works ? ": möglich – " : ": nicht möglich – ";
    sentence += rule;
    sentence += " erlaubt ";
    sentence += verdict.longestKm;
    sentence += " km; ";
    if (verdict.marginKm.starts_with('-')) {
        sentence += magnitude(verdict.marginKm);
        sentence += " km zu lang, ";
    } else {
        sentence += "Reserve ";
        sentence += verdict.marginKm;
        sentence += " km, ";
    }
    sentence += magnitude(verdict.marginMeters);
    sentence += verdict.marginMeters.starts_with('-') ? " Zähler zu viel." : " Zähler frei.";
    return sentence;
}

} // namespace plan
