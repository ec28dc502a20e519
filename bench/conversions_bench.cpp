// StrToFloat, FloatToStr and one whole computation of each page, each beside the C library on
// the same inputs: strtold for reading, snprintf("%.15Lg") for writing. The C library works in
// the "C" locale, so its texts carry '.' where ours carry ','.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "bus/computations.h"
#include "bus/conversions.h"

namespace {

// Inputs and results of the tables of both pages, and a few of wider range.
constexpr std::array<std::string_view, 10> kTexts{"75",
                                                  "50",
                                                  "0,5",
                                                  "2,844",
                                                  "192,2",
                                                  "1234567890123,125",
                                                  "0,416666666666667",
                                                  "2,09999990463257",
                                                  "1E-5",
                                                  "1,5E300"};

// Gives the text with every ',' turned into '.', so that strtold in the "C" locale reads the same
// number, e.g. "1,5E300" becomes "1.5E300"; texts without a comma come back unchanged.
std::string withPoint(std::string_view text)
{
    std::string copy(text);
    for (char &c : copy) {
        if (c == ',')
            c = '.';
    }
    return copy;
}

// Values for FloatToStr over a wide range: fractions that need many digits, a float widened to
// Extended, a negative, a very small and a very large magnitude, and a whole number.
const std::array<bus::Extended, 10> kValues{
    2844 * 0x1.0624dd2f1a9fbe76p-10L, // step 6 for m = 2844
    192.2L,
    1.0L / 3,
    static_cast<bus::Extended>(2.1f),
    -28.444L,
    1e-5L,
    1.5e300L,
    1234567890123.125L,
    999999999999999.5L,
    50,
};

// Reads all ten texts per iteration with ',' as separator; counting items per text lets its rate
// be set beside strtold's.
void StrToFloat_ours(benchmark::State &state)
{
    for (auto _ : state) {
        for (const std::string_view text : kTexts)
            benchmark::DoNotOptimize(bus::StrToFloat(text, ','));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTexts.size()));
}
BENCHMARK(StrToFloat_ours);

void StrToFloat_strtold(benchmark::State &state)
{
    // The '.' copies are made before the timed loop, so only strtold's reading is measured and not
    // the change of separator.
    std::array<std::string, kTexts.size()> texts;
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        texts[i] = withPoint(kTexts[i]);
    for (auto _ : state) {
        for (const std::string &text : texts)
            benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(StrToFloat_strtold);

void FloatToStr_ours(benchmark::State &state)
{
    for (auto _ : state) {
        for (const bus::Extended value : kValues)
            benchmark::DoNotOptimize(bus::FloatToStr(value, ','));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kValues.size()));
}
BENCHMARK(FloatToStr_ours);

void FloatToStr_snprintf(benchmark::State &state)
{
    for (auto _ : state) {
        for (const bus::Extended value : kValues) {
            // Into a std::string, as FloatToStr gives its text.
            std::array<char, 32> buffer;
            const int length = std::snprintf(buffer.data(), buffer.size(), "%.15Lg", value);
            benchmark::DoNotOptimize(std::string(buffer.data(), static_cast<std::size_t>(length)));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kValues.size()));
}
BENCHMARK(FloatToStr_snprintf);

// Hands every text to DoNotOptimize and keeps nothing, so the page computations are timed without
// storing their results.
class DiscardingSink final : public bus::ResultSink {
public:
    void write(bus::Field, std::string_view text) override { benchmark::DoNotOptimize(text); }
};

// One whole cable-length computation per iteration, on the same R, C and N as CableLength_libc.
void CableLength_ours(benchmark::State &state)
{
    DiscardingSink sink;
    for (auto _ : state)
        bus::cableLength({"75", "50", "50"}, ',', sink);
}
BENCHMARK(CableLength_ours);

// L is "2,1" here; MeterCount_libc reads the same value as "2.1".
void MeterCount_ours(benchmark::State &state)
{
    DiscardingSink sink;
    for (auto _ : state)
        bus::meterCount({"75", "50", "2,1"}, ',', sink);
}
BENCHMARK(MeterCount_ours);

// The same two computations on the C library: the same arithmetic (without the failure
// checks), read with strtold and written with snprintf.
std::string format(bus::Extended value)
{
    std::array<char, 32> buffer;
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.15Lg", value);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

void CableLength_libc(benchmark::State &state)
{
    DiscardingSink sink;
    for (auto _ : state) {
        const bus::Extended r = std::strtold("75", nullptr);
        const bus::Extended c = std::strtold("50", nullptr);
        const long n = std::strtol("50", nullptr, 10);
        // With N = 50: current = 0.075, l0 = 16 / 0.075 / 75 = 2.8444..., trunc(2844.44) = 2844,
        // scaled by the same factor as the first entry of kValues.
        const bus::Extended current = static_cast<bus::Extended>(n) * 0.0015;
        const bus::Extended l0 = (16.0f / current) / r;
        const bus::Extended length = std::trunc(l0 * 1000.0f) * 0x1.0624dd2f1a9fbe76p-10L;
        sink.write(bus::Field::Edit4, format(length));
        // Here total = 50 + length * 50, l300 = 950 / 50 = 19, l2400 = 250 / 50 = 5 and l9600 = 50
        // / 50 = 1.
        const bus::Extended total = static_cast<bus::Extended>(n) + length * c;
        const bus::Extended l300 = static_cast<bus::Extended>(1000 - n) / c;
        const bus::Extended l2400 = static_cast<bus::Extended>(300 - n) / c;
        const bus::Extended l9600 = static_cast<bus::Extended>(100 - n) / c;
        sink.write(bus::Field::Edit5, format(total));
        sink.write(bus::Field::Edit13, format(l300));
        sink.write(bus::Field::Edit14, format(l2400));
        sink.write(bus::Field::Edit15, format(l9600));
        std::array<char, 16> buffer;
        // N is written as a whole number; 16 bytes hold any long in decimal.
        const int digits = std::snprintf(buffer.data(), buffer.size(), "%ld", n);
        sink.write(bus::Field::Edit6, std::string(buffer.data(), static_cast<std::size_t>(digits)));
        sink.write(bus::Field::Edit16, "2400");
        // The shorter of the length and l2400; here the length, about 2.844, since it is below 5.
        sink.write(bus::Field::Edit17, format(length < l2400 ? length : l2400));
    }
}
BENCHMARK(CableLength_libc);

void MeterCount_libc(benchmark::State &state)
{
    DiscardingSink sink;
    // Counts are floored through double before formatting, so a negative count rounds down: -4.99
    // gives -5.
    const auto count = [](float value) {
        return format(static_cast<bus::Extended>(std::floor(static_cast<double>(value))));
    };
    for (auto _ : state) {
        const auto r = static_cast<float>(std::strtold("75", nullptr));
        const auto c = static_cast<float>(std::strtold("50", nullptr));
        const auto l = static_cast<float>(std::strtold("2.1", nullptr));
        // nmax = 16 / (75 * 2.1 * 0.0015) = 16 / 0.23625 = 67.7..., written as 67.
        const auto nmax = static_cast<float>(
            16.0f / (static_cast<bus::Extended>(r) * l * static_cast<bus::Extended>(0.0015)));
        // l is the float nearest 2.1, slightly below it, so lc is just under 105: n300 and n2400
        // come out just above 895 and 195, n9600 just above -5, floored to 895, 195 and -5.
        const bus::Extended lc = static_cast<bus::Extended>(l) * c;
        const auto n300 = static_cast<float>(1000 - lc);
        const auto n2400 = static_cast<float>(300 - lc);
        const auto n9600 = static_cast<float>(100 - lc);
        sink.write(bus::Field::Edit19, count(nmax));
        sink.write(bus::Field::Edit7, count(n300));
        sink.write(bus::Field::Edit8, count(n2400));
        sink.write(bus::Field::Edit9, count(n9600));
        // The smaller of n2400 and nmax, never below zero: here min(195, 67.7) = 67.7, written as
        // 67.
        float summary = n2400 > nmax ? nmax : n2400;
        if (summary < 0)
            summary = 0;
        sink.write(bus::Field::Edit10, format(l));
        sink.write(bus::Field::Edit11, "2400");
        sink.write(bus::Field::Edit12, count(summary));
    }
}
BENCHMARK(MeterCount_libc);

} // namespace
