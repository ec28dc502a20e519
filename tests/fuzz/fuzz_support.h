#pragma once
// What every fuzz target shares: how an input becomes a separator and three texts, and the
// properties that hold for every text the conversions accept and every result they write.
// A violated property prints what broke and aborts, which libFuzzer reports as a crash and
// keeps the input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bus/arithmetic.h"
#include "bus/pages.h"
#include "tests/support/recording_sink.h"

namespace fuzz {

[[noreturn]] void fail(std::string_view property, std::string_view detail);

inline void require(bool holds, std::string_view property, std::string_view detail = {})
{
    if (!holds)
        fail(property, detail);
}

// A fuzz input: the first byte is the decimal separator, the rest holds up to three texts
// separated by '\n' (missing ones are empty).
struct Input {
    char separator = ',';
    std::array<std::string_view, 3> texts;
};
Input splitInput(const std::uint8_t *data, std::size_t size);

// True where FloatToStr's texts read back with this separator: not a digit, not 'E' or 'e'
// (with "1E5" meaning 1.5, "1E300" could not be told from 1.300).
bool readsBack(char separator);

// The messages a failure may carry.
std::string invalidFloatMessage(std::string_view text);
std::string invalidIntegerMessage(std::string_view text);
inline constexpr std::string_view kZeroDivideMessage = "Division par zéro en virgule flottante";
inline constexpr std::string_view kOverflowMessage = "Débordement en virgule flottante";

// For an accepted value: it is finite, and FloatToStr's text of it reads back within the
// 15-digit rounding (see the definition) and prints again as the same text.
void checkReadBack(bus::Extended value, char separator);

// A result text a computation wrote: never NAN or INF, and read back by StrToFloat with the
// same separator (where it reads back at all). Returns the value read, or NaN where the
// separator makes texts ambiguous.
bus::Extended checkResultText(std::string_view text, char separator);

// The page's computation run on the texts, its writes required to come in the page's order.
testing_support::RecordedRun runInOrder(const bus::PageDescription &page, const bus::Inputs &texts,
                                        char separator);

// For printing details: the text between apostrophes, with control bytes escaped.
std::string printable(std::string_view text);

} // namespace fuzz
