#include "plan/spread.h"

#include <cmath>
#include <cstdint>

#include "bus/computations.h"
#include "bus/conversions.h"
#include "bus/exceptions.h"

namespace plan {

namespace {

using bus::Extended;

// Twice the supply's budget: (N + 1) / 2 meters' current on the whole cable may drop 16 V.
constexpr Extended kSpreadVolts = 2 * static_cast<Extended>(bus::kSupplyVolts);
// The length page's whole metres and km per metre (bus/computations.cpp): metres per km in
// single precision (exact), km per metre the extended nearest 0.001 (just below it). A spread
// length for one meter is the far end's; the tests hold the two alike.
constexpr float kMetresPerKm = 1000.0f;
constexpr Extended kKmPerMetre = 0x1.0624dd2f1a9fbe76p-10L;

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

} // namespace

SpreadAnswer spreadLength(std::string_view resistance, std::string_view meters, char separator)
{
    return answer([&](SpreadAnswer &result) {
        const Extended r = bus::StrToFloat(resistance, separator);
        const std::int32_t n = bus::StrToInt(meters);

        const Extended spaced = bus::add(n, 1);
        const Extended current = bus::multiply(spaced, bus::kAmpsPerMeter);
        const Extended perOhm = bus::divide(kSpreadVolts, current);
        const Extended l0 = bus::divide(perOhm, r);
        const Extended metres = std::trunc(bus::multiply(l0, kMetresPerKm));
        result.value = bus::multiply(metres, kKmPerMetre);
        result.text = bus::FloatToStr(result.value, separator);
    });
}

SpreadAnswer spreadCount(std::string_view resistance, std::string_view length, char separator)
{
    return answer([&](SpreadAnswer &result) {
        const float r = bus::storeSingle(bus::StrToFloat(resistance, separator));
        const float l = bus::storeSingle(bus::StrToFloat(length, separator));

        const Extended resistanceOfCable = bus::multiply(r, l);
        const Extended current = bus::multiply(resistanceOfCable, bus::kAmpsPerMeter);
        const Extended perMeter = bus::divide(kSpreadVolts, current);
        const float count = bus::storeSingle(bus::subtract(perMeter, 1));
        result.value = count;
        result.text = bus::FloatToStr(static_cast<Extended>(std::floor(static_cast<double>(count))),
                                      separator);
    });
}

} // namespace plan
