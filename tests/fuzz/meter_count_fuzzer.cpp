// The count computation on any three texts R, C and L with any separator (fuzz_support.h).
//   - the results come in the documented order, all seven or, at a failure, none;
//   - a failure carries one of the messages: the first text in the order R, C, L that is
//     rejected or beyond single precision, otherwise the division by zero (R or L zero as
//     single values, and only then) or the overflow;
//   - every count is a whole number that StrToFloat reads back, never NaN or infinite; the
//     length too; Edit11 is 2400, Edit12 is never negative and repeats Edit8, Edit19 or 0,
//     and with C zero the per-rate counts are 1000, 300 and 100.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bus/conversions.h"
#include "bus/exceptions.h"
#include "bus/pages.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/recording_sink.h"

namespace {

using bus::Extended;
using bus::Field;

using testing_support::Failure;

// Rounded to the nearest single value with an unbounded exponent, a magnitude from halfway
// between FLT_MAX and 2^128 upwards becomes 2^128 (the tie goes to the even 2^128): beyond
// the single range.
constexpr Extended kBeyondSingle = 0x1.ffffffp127L;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzz::Input input = fuzz::splitInput(data, size);
    const char separator = input.separator;
    const bus::Inputs texts{input.texts[0], input.texts[1], input.texts[2]};

    const testing_support::RecordedRun run = fuzz::runInOrder(bus::kCountPage, texts, separator);
    const Failure failure = run.failure;
    const std::string &message = run.message;
    const auto &writes = run.writes;
    fuzz::require(failure == Failure::None ? writes.size() == bus::kCountPage.results.size()
                                           : writes.empty(),
                  "all results, or at a failure none", message);

    // Each text is converted and stored before the next is read.
    float values[3] = {};
    for (std::size_t i = 0; i < input.texts.size(); ++i) {
        const std::string_view text = input.texts[i];
        const auto value = bus::tryStrToFloat(text, separator);
        if (!value) {
            fuzz::require(failure == Failure::Convert && message == fuzz::invalidFloatMessage(text),
                          "the first rejected text is reported", fuzz::printable(message));
            return 0;
        }
        if (std::fabs(*value) >= kBeyondSingle) {
            fuzz::require(failure == Failure::Overflow && message == fuzz::kOverflowMessage,
                          "an input beyond single precision overflows", fuzz::printable(text));
            return 0;
        }
        values[i] = static_cast<float>(*value);
    }
    const float r = values[0];
    const float c = values[1];
    const float l = values[2];
    fuzz::require(failure != Failure::Convert, "accepted texts raise no conversion failure");
    fuzz::require((failure == Failure::ZeroDivide) == (r == 0 || l == 0),
                  "a division by zero exactly where R or L is zero as a single value");
    if (failure == Failure::ZeroDivide)
        fuzz::require(message == fuzz::kZeroDivideMessage, "the division message");
    if (failure == Failure::Overflow)
        fuzz::require(message == fuzz::kOverflowMessage, "the overflow message");
    if (failure != Failure::None)
        return 0;

    std::string counts[4];
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const auto &[field, text] = writes[i];
        if (field == Field::Edit11) {
            fuzz::require(text == "2400", "Edit11 shows 2400", text);
            continue;
        }
        const Extended value = fuzz::checkResultText(text, separator);
        if (field == Field::Edit10)
            continue;
        fuzz::require(std::isnan(value) || std::floor(value) == value, "a count is a whole number",
                      text);
        if (i < 4)
            counts[i] = text;
        if (field == Field::Edit12) {
            fuzz::require(text == counts[0] || text == counts[2] || text == "0",
                          "Edit12 repeats Edit19, Edit8 or 0", text);
            fuzz::require(text[0] != '-', "Edit12 is never negative", text);
        }
    }
    if (c == 0) {
        fuzz::require(counts[1] == "1000" && counts[2] == "300" && counts[3] == "100",
                      "with C zero the counts are 1000, 300 and 100");
    }
    return 0;
}
