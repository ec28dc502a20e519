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

std::optional<std::array<RateLimit, 3>> rateLimits(const PageAnswer &lengthPage, char separator)
{
    if (lengthPage.outcome().status != bus::Status::Ok)
        return std::nullopt;
    // The page ran to its end, so every text here reads back.
    const Extended supplyKm = *lengthPage.value(bus::Field::Edit4, separator);
    std::array<RateLimit, 3> limits;
    for (std::size_t i = 0; i < bus::kRates.size(); ++i) {
        const bus::Rate &rate = bus::kRates[i];
        limits[i] = limitAt(supplyKm, *lengthPage.value(rate.length, separator));
        limits[i].rate = &rate;
        limits[i].longestKm = bus::FloatToStr(limits[i].longest, separator);
    }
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
    verdict.limits = rateLimits(verdict.lengthPage, separator);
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
    const Extended supplyMeters = *verdict.countPage.value(bus::Field::Edit19, separator);
    const Extended plannedKm = *bus::tryStrToFloat(segment.length, separator);
    const Extended plannedMeters = *bus::tryStrToInt(segment.meters);
    for (std::size_t i = 0; i < bus::kRates.size(); ++i) {
        const RateLimit &limit = (*verdict.limits)[i];
        const Extended rateMeters = *verdict.countPage.value(limit.rate->count, separator);
        RateVerdict &at = verdict.rates[i];
        static_cast<RateLimit &>(at) = limit;
        // A cable of negative length is no plan: it works nowhere, though it is shorter than
        // every limit.
        at.works = plannedKm >= 0 && plannedKm <= limit.longest;
        at.marginKm = bus::FloatToStr(limit.longest - plannedKm, separator);
        at.marginMeters =
            bus::FloatToStr(std::min(supplyMeters, rateMeters) - plannedMeters, separator);
        if (at.works)
            verdict.highestRate = limit.rate;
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
