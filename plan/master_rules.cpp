/*
 * Works out a named master's rules for a segment. masterBudget gives the voltage left after the
 * slave's 12 V and the drop in Ri. masterKm and masterMeterCount turn that voltage into a longest
 * length or a meter count, masterCurrent checks the milliamps against the published figures, and
 * mostMeters takes the least of all bounds. judgeWithMaster runs judgeSegment first; unless the
 * figures are the window's own with no fault, it then fills one MasterRate per rate. masterLength
 * and masterCount wrap the same arithmetic for text input through answer(), and the note helpers
 * word the current verdict.
 */
#include "plan/master_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bus/computations.h"
#include "bus/conversions.h"
#include "bus/exceptions.h"

namespace plan {

namespace {

using bus::Extended;

// The length page's whole metres and km per metre (bus/computations.cpp).
constexpr float kMetresPerKm = 1000.0f;
constexpr Extended kKmPerMetre = 0x1.0624dd2f1a9fbe76p-10L;
// An exact 1,5 mA per meter for the current rule and mostMeters' current bounds, apart from
// bus::kAmpsPerMeter, which the supply arithmetic uses.
constexpr Extended kMilliampsPerMeter = 1.5L;

// compute fills result. A bus::Exception becomes an Error outcome whose message ends in a period,
// and the text is cleared so that no partial answer is shown.
template <typename Compute> SpreadAnswer answer(Compute &&compute)
{
    SpreadAnswer result;
    try {
        compute(result);
    } catch (bus::Exception &e) {
        result.outcome = {bus::Status::Error, bus::withFinalPeriod(e.TakeMessage())};
        result.text.clear();
    }
    return result;
}

// Steps 8 to 10. Example: perOhm 135 and r 71 give L0 1,9014..., 1901,4 metres truncated to 1901,
// and about 1,901 km.
Extended wholeMetres(Extended perOhm, Extended r)
{
    const Extended l0 = bus::divide(perOhm, r);
    const Extended metres = std::trunc(bus::multiply(l0, kMetresPerKm));
    return bus::multiply(metres, kKmPerMetre);
}

// The longest cable for N meters at a rate, by the master's capacitance rule or the window's.
Extended rateLength(const std::optional<MasterCapacitance> &rule, std::size_t rate, std::int32_t n,
                    Extended c)
{
    // The window's rule counts one nF per meter. The subtraction is done in integers before the
    // conversion: budget 1000, n 60 and C 120 give 940 ÷ 120 = 7,833... km.
    if (!rule)
        return bus::divide(static_cast<Extended>(bus::kRates[rate].budgetNf - n), c);
    // This goes negative where the master's own nF and the slaves use up the budget;
    // judgeWithMaster then marks the rate as not possible.
    const Extended left = bus::subtract(rule->budgetNf[rate], rule->masterNf);
    const Extended slaves = bus::multiply(rule->slaveNf, n);
    return bus::divide(bus::subtract(left, slaves), c);
}

// A length as its text reads back: the pages hold L against their lengths as they wrote them,
// and so does a master's rate, so that each margin is the difference of the texts shown.
Extended asWritten(Extended km)
{
    return bus::readBack(km);
}

// The most meters at each rate on a cable of l km (MasterVerdict::mostMeters); raises where a
// count leaves the range.
std::array<Extended, 3> mostMeters(const MasterFigures &figures, Extended r, Extended c, Extended l,
                                   std::optional<std::int32_t> unitLoads, Distribution distribution,
                                   Extended faultMa)
{
    // most starts at infinity, so a supply count that raises removes only that bound; the
    // capacitance count still limits every rate.
    Extended most = std::numeric_limits<Extended>::infinity();
    try {
        most = detail::masterMeterCount(figures, r, l, distribution, faultMa);
    } catch (bus::Exception &) {
        // No count by the supply (R × L of no length, say): the other rules still bound it.
    }
    // judgeWithMaster already falls back to the master's unit loads when the segment names none,
    // so both bounds are often the same value.
    if (figures.unitLoads)
        most = std::min(most, static_cast<Extended>(*figures.unitLoads));
    if (unitLoads)
        most = std::min(most, static_cast<Extended>(*unitLoads));
    // Each meter draws 1,5 mA of the rated current, and of the cut-off with the fault and a
    // reply.
    if (figures.ratedMa)
        most = std::min(most, std::floor(bus::divide(*figures.ratedMa, kMilliampsPerMeter)));
    // Example: cut-off 130, a 100 mA fault and a 20 mA reply leave 10 mA, and floor(10 ÷ 1,5) = 6
    // meters.
    if (figures.cutoffMa) {
        const Extended left =
            bus::subtract(bus::subtract(*figures.cutoffMa, faultMa), figures.replyMa);
        most = std::min(most, std::floor(bus::divide(left, kMilliampsPerMeter)));
    }
    // The nF the cable itself uses at each rate: C × L.
    const Extended load = bus::multiply(c, l);
    std::array<Extended, 3> meters{};
    for (std::size_t rate = 0; rate < meters.size(); ++rate) {
        Extended byCapacitance = 0;
        if (const auto &rule = figures.capacitance) {
            const Extended left =
                bus::subtract(bus::subtract(rule->budgetNf[rate], rule->masterNf), load);
            byCapacitance = std::floor(bus::divide(left, rule->slaveNf));
        } else {
            // In the window's rule each meter counts one nF, so the count is the budget less the
            // cable's load. Budget 1000, C 120 and L 1,9 give 772.
            byCapacitance =
                std::floor(bus::subtract(static_cast<Extended>(bus::kRates[rate].budgetNf), load));
        }
        meters[rate] = std::min(most, byCapacitance);
    }
    return meters;
}

} // namespace

namespace detail {

// Example: 130,5 gives halves 261, a whole part 130 and an odd half, so "130,5". -1,5 gives -3,
// whose whole part -1 carries the sign, so "-1,5".
std::string milliampText(Extended milliamps, char separator)
{
    // Twice a whole or half milliamp is whole, and within 32 bits exact as an int.
    const Extended halves = milliamps * 2;
    // The negated test also sends NaN and infinities to FloatToStr, along with values beyond 32
    // bits and anything that is not a whole or half milliamp.
    if (!(std::fabs(halves) <= 2147483647.0L) || halves != std::trunc(halves))
        return bus::FloatToStr(milliamps, separator);
    const auto twice = static_cast<std::int32_t>(halves);
    std::string text = bus::IntToStr(twice / 2);
    if (twice % 2 != 0) {
        if (twice == -1) // -0,5: no whole part to carry the sign
            text.insert(text.begin(), '-');
        text += separator;
        text += '5';
    }
    return text;
}

// At the far end perOhm is U ÷ drawn. Spread evenly, both sides are doubled and n + 1 meters are
// counted. Example: U 12,15 V and drawn 0,09 A give 135 Ohm.
Extended masterKm(const MasterFigures &master, Extended r, std::int32_t n,
                  Distribution distribution, Extended faultMa)
{
    const MasterBudget budget = masterBudget(master, n, faultMa);
    Extended perOhm = 0;
    if (distribution == Distribution::End) {
        perOhm = bus::divide(budget.volts, budget.drawnAmps);
    } else {
        // Comes from the average drop of n meters spread evenly, (n + 1) ÷ 2, doubled.
        const Extended spaced = bus::multiply(bus::add(n, 1), bus::kAmpsPerMeter);
        const Extended fault = bus::divide(faultMa, 1000);
        const Extended drawn = bus::add(spaced, bus::multiply(2, fault));
        perOhm = bus::divide(bus::multiply(2, budget.volts), drawn);
    }
    return wholeMetres(perOhm, r);
}

// The fault current is already taken from left over the whole path. Example at the far end, with
// no fault and no Ri: space 24 V, r 70 and l 1 give 12 ÷ 0,105 = 114,28, floored to 114.
Extended masterMeterCount(const MasterFigures &master, Extended r, Extended l,
                          Distribution distribution, Extended faultMa)
{
    const Extended loop = bus::multiply(r, l);
    const Extended path = bus::add(loop, master.riOhm);
    const Extended fault = bus::divide(faultMa, 1000);
    const Extended headroom = bus::subtract(master.spaceV, kSlaveSpaceVolts);
    const Extended left = bus::subtract(headroom, bus::multiply(fault, path));
    Extended count = 0;
    if (distribution == Distribution::End) {
        const Extended perMeter = bus::multiply(bus::kAmpsPerMeter, path);
        count = bus::divide(left, perMeter);
    } else {
        // Solves 0,0015 × (loop × (N + 1) + 2 × Ri × N) ≤ 2 × left for N. The N-free term loop ×
        // 0,0015 moves to the left side, and the rest divides by 0,0015 × (loop + 2 × Ri).
        const Extended first = bus::multiply(loop, bus::kAmpsPerMeter);
        const Extended over = bus::subtract(bus::multiply(2, left), first);
        const Extended spread = bus::add(loop, bus::multiply(2, master.riOhm));
        const Extended perMeter = bus::multiply(spread, bus::kAmpsPerMeter);
        count = bus::divide(over, perMeter);
    }
    return std::floor(count);
}

} // namespace detail

// Example with a fault: space 25,5 V, Ri 15 Ohm, 6 meters and 100 mA. These give idle 0,009 A,
// drawn 0,109 A, inner 1,635 V and U = 13,5 − 1,635 = 11,865 V.
MasterBudget masterBudget(const MasterFigures &master, Extended meters, Extended faultMa)
{
    MasterBudget budget;
    budget.idleAmps = bus::multiply(meters, bus::kAmpsPerMeter);
    const Extended fault = bus::divide(faultMa, 1000);
    budget.drawnAmps = bus::add(budget.idleAmps, fault);
    const Extended headroom = bus::subtract(master.spaceV, kSlaveSpaceVolts);
    const Extended inner = bus::multiply(master.riOhm, budget.drawnAmps);
    budget.volts = bus::subtract(headroom, inner);
    return budget;
}

SpreadAnswer masterLength(const MasterFigures &master, std::string_view resistance,
                          std::string_view meters, Distribution distribution, Extended faultMa,
                          char separator)
{
    return answer([&](SpreadAnswer &result) {
        // A rejected text raises here, and answer() returns it as the Error.
        const Extended r = bus::StrToFloat(resistance, separator);
        const std::int32_t n = bus::StrToInt(meters);
        result.value = detail::masterKm(master, r, n, distribution, faultMa);
        result.text = bus::FloatToStr(result.value, separator);
    });
}

SpreadAnswer masterCount(const MasterFigures &master, std::string_view resistance,
                         std::string_view length, Distribution distribution, Extended faultMa,
                         char separator)
{
    return answer([&](SpreadAnswer &result) {
        const Extended r = bus::StrToFloat(resistance, separator);
        const Extended l = bus::StrToFloat(length, separator);
        result.value = detail::masterMeterCount(master, r, l, distribution, faultMa);
        result.text = bus::FloatToStr(result.value, separator);
    });
}

// holds starts true, and each published figure can only clear it. marginMa stays empty where
// neither a rated nor a cut-off current is published. Example: 60 meters, rated 90, cut-off 130
// and reply 20 give idle 90 (holds, margin 0) and replying 110 (above rated, cut-off margin 20),
// so marginMa is 0.
MasterCurrent masterCurrent(const MasterFigures &master, Extended meters, Extended faultMa)
{
    MasterCurrent current;
    current.idleMa = bus::multiply(meters, kMilliampsPerMeter);
    current.drawnMa = bus::add(current.idleMa, faultMa);
    current.replyingMa = bus::add(current.drawnMa, master.replyMa);
    const auto least = [&](Extended margin) {
        if (!current.marginMa || margin < *current.marginMa)
            current.marginMa = margin;
    };
    if (master.ratedMa) {
        current.holds = current.idleMa <= *master.ratedMa;
        current.replyAboveRated = current.replyingMa > *master.ratedMa;
        least(bus::subtract(*master.ratedMa, current.idleMa));
    }
    if (master.cutoffMa) {
        current.holds = current.holds && current.replyingMa <= *master.cutoffMa;
        least(bus::subtract(*master.cutoffMa, current.replyingMa));
    }
    if (master.warningMa)
        current.warns = current.drawnMa >= *master.warningMa;
    return current;
}

std::string MasterRate::longestKm() const
{
    return bus::FloatToStr(longest, separator);
}

std::string MasterRate::marginKm() const
{
    return bus::FloatToStr(margin, separator);
}

std::string MasterVerdict::budgetV() const
{
    return judged() ? bus::FloatToStr(budget.volts, separator) : std::string();
}

std::string MasterVerdict::masterCurrentMa() const
{
    // Empty unless a rated or cut-off current is published, and also on the window-rules path,
    // which never fills current.
    return current.marginMa ? detail::milliampText(current.idleMa, separator) : std::string();
}

std::string MasterVerdict::currentMarginMa() const
{
    return current.marginMa ? detail::milliampText(*current.marginMa, separator) : std::string();
}

std::string_view masterLimitName(MasterLimit limit)
{
    switch (limit) {
    case MasterLimit::Supply:
        return "Versorgung";
    case MasterLimit::SpreadSupply:
        return "Versorgung (verteilt)";
    case MasterLimit::Capacitance:
        return "Kapazität";
    case MasterLimit::MasterCapacitance:
        return "Kapazität (Master)";
    case MasterLimit::UnitLoads:
        return "Master";
    case MasterLimit::Current:
        return "Master (Strom)";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

MasterVerdict judgeWithMaster(const Segment &segment, char separator, const MasterEntry &master,
                              const SegmentRules &rules, Extended faultMa)
{
    MasterVerdict verdict;
    verdict.master = &master;
    const MasterFigures &figures = master.figures;
    SegmentRules pageRules = rules;
    // The segment's own master_ul takes precedence over the master's unit loads.
    if (!pageRules.masterUnitLoads)
        pageRules.masterUnitLoads = figures.unitLoads;
    // Any fault current sends even the window's entry through the master's arithmetic.
    verdict.windowRules = isWindowRules(figures) && faultMa == 0;
    // The window's verdict is the answer only for the window's entry: on any other master the
    // rates below replace it, and its margins are not written.
    verdict.pages = judgeSegment(segment, separator, pageRules,
                                 verdict.windowRules ? Judging::Whole : Judging::PagesAndLimits);
    verdict.outcome = verdict.pages.outcome;
    verdict.separator = separator;
    // Where the pages failed, the rates stay at their defaults and highestRate stays null.
    if (!verdict.judged())
        return verdict;
    if (verdict.windowRules) {
        // The pages' 16 V, as the answers name every master's budget; the pages read N already.
        verdict.budget = masterBudget(figures, *bus::tryStrToInt(segment.meters), 0);
        return verdict;
    }

    try {
        // The pages read every text already: these cannot be rejected here.
        const Extended r = bus::StrToFloat(segment.resistance, separator);
        const Extended c = bus::StrToFloat(segment.capacitance, separator);
        const std::int32_t n = bus::StrToInt(segment.meters);
        verdict.meters = n;
        const Extended l = bus::StrToFloat(segment.length, separator);
        verdict.budget = masterBudget(figures, n, faultMa);
        verdict.current = masterCurrent(figures, n, faultMa);
        const Extended supplyKm =
            asWritten(detail::masterKm(figures, r, n, rules.distribution, faultMa));
        const bool loadsHeld = !pageRules.masterUnitLoads || n <= *pageRules.masterUnitLoads;
        for (std::size_t i = 0; i < bus::kRates.size(); ++i) {
            MasterRate &rate = verdict.rates[i];
            rate.rate = &bus::kRates[i];
            rate.separator = separator;
            // The window's capacitance rule is the length page's own: its text as it reads back.
            const Extended rateKm = figures.capacitance
                                        ? asWritten(rateLength(figures.capacitance, i, n, c))
                                        : (*verdict.pages.limits)[i].rateKm;
            if (supplyKm <= rateKm) {
                rate.limit = rules.distribution == Distribution::End ? MasterLimit::Supply
                                                                     : MasterLimit::SpreadSupply;
                rate.longest = supplyKm;
            } else {
                rate.limit =
                    figures.capacitance ? MasterLimit::MasterCapacitance : MasterLimit::Capacitance;
                rate.longest = rateKm;
            }
            rate.possible = rate.longest >= 0;
            // Unit loads are tested before the current, so a segment that fails both reports
            // UnitLoads.
            if (!loadsHeld) {
                rate.limit = MasterLimit::UnitLoads;
                rate.possible = false;
            } else if (!verdict.current.holds) {
                rate.limit = MasterLimit::Current;
                rate.possible = false;
            }
            // The margin is written even where no rate is possible. highestRate ends as the last
            // working rate in the order of bus::kRates.
            rate.works = rate.possible && l >= 0 && l <= rate.longest;
            rate.margin = bus::subtract(rate.longest, l);
            if (rate.works)
                verdict.highestRate = rate.rate;
        }
        // The inner try keeps a range fault in the meter counts from failing the whole verdict;
        // mostMeters just stays empty.
        try {
            verdict.mostMeters = mostMeters(figures, r, c, l, pageRules.masterUnitLoads,
                                            rules.distribution, faultMa);
        } catch (bus::Exception &) {
            // A count beyond the range: no margin of meters to show.
        }
    } catch (bus::Exception &e) {
        // Rates filled before the fault keep their values; only outcome and highestRate are reset.
        verdict.outcome = {bus::Status::Error, bus::withFinalPeriod(e.TakeMessage())};
        verdict.highestRate = nullptr;
    }
    return verdict;
}

namespace {

// The currents of a note as FloatToStr writes them, each made once for both wordings.
class CurrentTexts {
public:
    explicit CurrentTexts(char separator) : m_separator(separator) {}
    const std::string &operator()(std::size_t slot, Extended value)
    {
        // Every text ends in " mA", so an empty string marks a slot that is not yet made. Within
        // one note each slot is always given the same value.
        if (m_texts[slot].empty())
            m_texts[slot] = detail::milliampText(value, m_separator) + " mA";
        return m_texts[slot];
    }

private:
    char m_separator;
    std::array<std::string, 6> m_texts;
};

enum Slot : std::size_t { kIdle, kDrawn, kReplying, kRated, kCutoff, kWarning };

// Either failure message is returned on its own: idle above rated first, then replying above
// cut-off. Otherwise the warning and the reply above rated are joined by "; ". The window's rules,
// an unjudged verdict or no master give an empty note.
std::string currentNote(const MasterVerdict &verdict, Wording wording, CurrentTexts &ma)
{
    if (verdict.windowRules || !verdict.judged() || verdict.master == nullptr)
        return {};
    const bool german = wording == Wording::German;
    const MasterFigures &figures = verdict.master->figures;
    const MasterCurrent &current = verdict.current;
    // Where the rule fails, why; otherwise what it warns of.
    if (figures.ratedMa && current.idleMa > *figures.ratedMa)
        return ma(kIdle, current.idleMa) +
               (german ? " im Ruhezustand, über seinen " : " idle, above its ") +
               ma(kRated, *figures.ratedMa) + (german ? " Nennstrom." : " rated current.");
    if (figures.cutoffMa && current.replyingMa > *figures.cutoffMa)
        return (german ? "Mit einer Antwort " : "With a reply ") +
               ma(kReplying, current.replyingMa) + (german ? ", über seine " : ", above its ") +
               ma(kCutoff, *figures.cutoffMa) + (german ? " Abschaltgrenze." : " cut-off.");
    std::string note;
    if (current.warns) {
        // drawn equals idle only when the fault current is 0, which picks the "idle" wording.
        const bool idle = current.drawnMa == current.idleMa;
        note = (german ? "Der Master warnt ab " : "The master warns from ") +
               ma(kWarning, *figures.warningMa) + " (" + ma(kDrawn, current.drawnMa) +
               (german ? (idle ? " im Ruhezustand)" : " mit dem Fehlerstrom)")
                       : (idle ? " idle)" : " with the fault current)"));
    }
    // replyAboveRated is set only where a rated current is published, just as warns is only set
    // where a warning current is, so both dereferences find a value.
    if (current.replyAboveRated) {
        if (german)
            note += note.empty() ? "Mit einer Antwort " : "; mit einer Antwort ";
        else
            note += note.empty() ? "With a reply " : "; with a reply ";
        note += ma(kReplying, current.replyingMa) + (german ? ", über seinen " : ", above its ") +
                ma(kRated, *figures.ratedMa) + (german ? " Nennstrom" : " rated current");
    }
    // The closing period is added once, after both parts.
    return note.empty() ? note : note + '.';
}

} // namespace

std::string masterCurrentNote(const MasterVerdict &verdict, char separator, Wording wording)
{
    // A fresh cache for each call, so the texts never carry over between verdicts.
    CurrentTexts ma(separator);
    return currentNote(verdict, wording, ma);
}

} // namespace plan
