// The length computation on any three texts R, C and N with any separator (fuzz_support.h).
//   - the results come in the documented order, all eight or, at a failure, none or only Edit4;
//   - a failure carries one of the messages: the first rejected text in the order R, C, N,
//     otherwise the division by zero (N or R zero: nothing written; C zero: after Edit4) or
//     the overflow;
//   - every length and capacitance is a text StrToFloat reads back, never NaN or infinite;
//     Edit6 is IntToStr(N), Edit16 is 2400, and Edit17 repeats Edit4 or Edit14.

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

using bus::Field;

using testing_support::Failure;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzz::Input input = fuzz::splitInput(data, size);
    const char separator = input.separator;
    const bus::Inputs texts{input.texts[0], input.texts[1], input.texts[2]};

    const testing_support::RecordedRun run = fuzz::runInOrder(bus::kLengthPage, texts, separator);
    const Failure failure = run.failure;
    const std::string &message = run.message;
    const auto &writes = run.writes;
    fuzz::require(failure == Failure::None ? writes.size() == bus::kLengthPage.results.size()
                                           : writes.size() <= 1,
                  "all results, or at a failure none or only Edit4", message);

    // The failure the rules give, from the texts alone.
    const auto r = bus::tryStrToFloat(texts.resistance, separator);
    const auto c = bus::tryStrToFloat(texts.capacitance, separator);
    const auto n = bus::tryStrToInt(texts.third);
    if (!r || !c || !n) {
        const std::string expected = !r   ? fuzz::invalidFloatMessage(texts.resistance)
                                     : !c ? fuzz::invalidFloatMessage(texts.capacitance)
                                          : fuzz::invalidIntegerMessage(texts.third);
        fuzz::require(failure == Failure::Convert && message == expected && writes.empty(),
                      "the first rejected text is reported", fuzz::printable(message));
        return 0;
    }
    fuzz::require(failure != Failure::Convert, "accepted texts raise no conversion failure");
    if (*n == 0 || *r == 0) {
        fuzz::require(failure == Failure::ZeroDivide && writes.empty(),
                      "N or R zero divides by zero before any result");
    }
    if (failure == Failure::ZeroDivide) {
        fuzz::require(message == fuzz::kZeroDivideMessage, "the division message");
        fuzz::require(writes.empty() ? (*n == 0 || *r == 0) : *c == 0,
                      "a division by zero comes from N or R, or after Edit4 from C");
    }
    if (*c == 0 && !writes.empty())
        fuzz::require(failure == Failure::ZeroDivide, "C zero divides by zero after Edit4");
    if (failure == Failure::Overflow)
        fuzz::require(message == fuzz::kOverflowMessage, "the overflow message");

    std::optional<std::string> edit4;
    std::optional<std::string> edit14;
    for (const auto &[field, text] : writes) {
        switch (field) {
        case Field::Edit6:
            fuzz::require(text == bus::IntToStr(*n), "Edit6 shows IntToStr(N)", text);
            break;
        case Field::Edit16:
            fuzz::require(text == "2400", "Edit16 shows 2400", text);
            break;
        case Field::Edit17:
            fuzz::require(text == edit4 || text == edit14, "Edit17 repeats Edit4 or Edit14", text);
            break;
        default:
            fuzz::checkResultText(text, separator);
            if (field == Field::Edit4)
                edit4 = text;
            if (field == Field::Edit14)
                edit14 = text;
            break;
        }
    }
    return 0;
}
