#include "bus/computations.h"

#include <cstdint>
#include <string>

#include "bus/conversions.h"

namespace bus {

namespace {

// Metres per km, single precision (exact), and km per metre, the extended value nearest
// 0.001 (just below it).
constexpr float kMetresPerKm = 1000.0f;
constexpr Extended kKmPerMetre = 0x1.0624dd2f1a9fbe76p-10L;
// The capacitance budgets (nF) at 300, 2400 and 9600 Bit/s.
constexpr std::int64_t kBudget300 = kRates[0].budgetNf;
constexpr std::int64_t kBudget2400 = kRates[1].budgetNf;
constexpr std::int64_t kBudget9600 = kRates[2].budgetNf;

// A count as the window shows it: the single-precision value floored (exactly, in double).
std::string countText(float count, char separator)
{
    return FloatToStr(static_cast<Extended>(std::floor(static_cast<double>(count))), separator);
}

} // namespace

void cableLength(const Inputs &in, char separator, ResultSink &sink)
{
    const Extended r = StrToFloat(in.resistance, separator);
    const Extended c = StrToFloat(in.capacitance, separator);
    const std::int32_t n = StrToInt(in.third);

    const Extended current = multiply(n, kAmpsPerMeter);
    const Extended perOhm = divide(kSupplyVolts, current);
    const Extended l0 = divide(perOhm, r);
    // Whole metres, truncated, kept in extended: no 32-bit wrap for long cables.
    const Extended metres = std::trunc(multiply(l0, kMetresPerKm));
    const Extended length = multiply(metres, kKmPerMetre);
    sink.write(Field::Edit4, FloatToStr(length, separator));

    const Extended totalCapacitance = add(n, multiply(length, c));
    // Exact 64-bit differences: no 32-bit wrap for N near the limits. 0 / 0 is a quiet NaN.
    const Extended length300 = divide(static_cast<Extended>(kBudget300 - n), c);
    const Extended length2400 = divide(static_cast<Extended>(kBudget2400 - n), c);
    const Extended length9600 = divide(static_cast<Extended>(kBudget9600 - n), c);
    sink.write(Field::Edit5, FloatToStr(totalCapacitance, separator));
    sink.write(Field::Edit13, FloatToStr(length300, separator));
    sink.write(Field::Edit14, FloatToStr(length2400, separator));
    sink.write(Field::Edit15, FloatToStr(length9600, separator));
    sink.write(Field::Edit6, IntToStr(n));
    sink.write(Field::Edit16, kSummaryBaud);
    const Extended summary = length < length2400 ? length : length2400;
    sink.write(Field::Edit17, FloatToStr(summary, separator));
}

void meterCount(const Inputs &in, char separator, ResultSink &sink)
{
    // Each value is stored before the next text is read.
    const float r = storeSingle(StrToFloat(in.resistance, separator));
    const float c = storeSingle(StrToFloat(in.capacitance, separator));
    const float l = storeSingle(StrToFloat(in.third, separator));

    // Products of two floats are exact in extended.
    const Extended resistanceOfCable = multiply(r, l);
    const Extended current = multiply(resistanceOfCable, kAmpsPerMeter);
    const float supplyCount = storeSingle(divide(kSupplyVolts, current));
    const Extended capacitanceOfCable = multiply(l, c);
    const float count300 = storeSingle(subtract(kBudget300, capacitanceOfCable));
    const float count2400 = storeSingle(subtract(kBudget2400, capacitanceOfCable));
    const float count9600 = storeSingle(subtract(kBudget9600, capacitanceOfCable));

    sink.write(Field::Edit19, countText(supplyCount, separator));
    sink.write(Field::Edit7, countText(count300, separator));
    sink.write(Field::Edit8, countText(count2400, separator));
    sink.write(Field::Edit9, countText(count9600, separator));
    float summary = count2400;
    if (summary > supplyCount)
        summary = supplyCount;
    if (summary < 0)
        summary = 0;
    sink.write(Field::Edit10, FloatToStr(l, separator));
    sink.write(Field::Edit11, kSummaryBaud);
    sink.write(Field::Edit12, countText(summary, separator));
}

} // namespace bus
