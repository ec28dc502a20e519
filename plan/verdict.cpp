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

RateLimit limitAt(Extended supplyKm, Extended rateKm)
{
    RateLimit at;
    at.limit = supplyKm <= rateKm ? Limit::Supply : Limit::Capacitance;
    at.longest = std::min(supplyKm, rateKm);
    at.possible = at.longest >= 0;
    return at;
}

namespace {

// The limit at each rate into limits[0..2] (RateLimits, or the RateLimit part of RateVerdicts),
// from a length page that ran to its end, so that every text here reads back.
template <typename Limits>
void fillRateLimits(const PageAnswer &lengthPage, char separator, Limits &limits)
{
    const Extended supplyKm = *lengthPage.value(bus::Field::Edit4, separator);
    for (std::size_t i = 0; i < bus::kRates.size(); ++i) {
        const bus::Rate &rate = bus::kRates[i];
        RateLimit &at = limits[i];
        at = limitAt(supplyKm, *lengthPage.value(rate.length, separator));
        at.rate = &rate;
        at.longestKm = bus::FloatToStr(at.longest, separator);
    }
}

} // namespace

std::optional<std::array<RateLimit, 3>> rateLimits(const PageAnswer &lengthPage, char separator)
{
    if (lengthPage.outcome().status != bus::Status::Ok)
        return std::nullopt;
    std::array<RateLimit, 3> limits;
    fillRateLimits(lengthPage, separator, limits);
    return limits;
}

const RateLimit *highestPossible(const std::array<RateLimit, 3> &limits)
{
    const RateLimit *highest = nullptr;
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
    return rates[0];
}

SegmentVerdict judgeSegment(const Segment &segment, char separator)
{
    SegmentVerdict verdict;
    verdict.lengthPage.run(bus::kLengthPage,
                           {segment.resistance, segment.capacitance, segment.meters}, separator);
    verdict.countPage.run(bus::kCountPage,
                          {segment.resistance, segment.capacitance, segment.length}, separator);
    if (!verdict.limited()) {
        verdict.outcome = verdict.lengthPage.outcome();
        return verdict;
    }
    fillRateLimits(verdict.lengthPage, separator, verdict.rates);
    if (verdict.countPage.outcome().status != bus::Status::Ok) {
        verdict.outcome = verdict.countPage.outcome();
        return verdict;
    }

    // Both pages ran to their end, so every text here reads back (the planned L and N as the
    // pages read them).
    const Extended supplyMeters = *verdict.countPage.value(bus::Field::Edit19, separator);
    const Extended plannedKm = *bus::tryStrToFloat(segment.length, separator);
    const Extended plannedMeters = *bus::tryStrToInt(segment.meters);
    for (RateVerdict &at : verdict.rates) {
        const Extended rateMeters = *verdict.countPage.value(at.rate->count, separator);
        // A cable of negative length is no plan: it works nowhere, though it is shorter than
        // every limit.
        at.works = plannedKm >= 0 && plannedKm <= at.longest;
        at.marginKm = bus::FloatToStr(at.longest - plannedKm, separator);
        at.marginMeters =
            bus::FloatToStr(std::min(supplyMeters, rateMeters) - plannedMeters, separator);
        if (at.works)
            verdict.highestRate = at.rate;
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

std::string rateKey(const bus::Rate &rate)
{
    return std::to_string(rate.baud);
}

} // namespace plan
