// StrToFloat on any text with any separator (the input's first byte; the rest is the text).
//   - tryStrToFloat and StrToFloat agree; a rejection raises EConvertError quoting the text;
//   - an accepted value is finite, and FloatToStr's text of it reads back within the 15-digit
//     rounding and prints again the same (fuzz_support.h);
//   - both conversions give bit for bit what the exact reference in tests/reference gives.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "bus/conversions.h"
#include "bus/exceptions.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/reference/reference_conversions.h"

namespace {

std::string hexOf(bus::Extended v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", v);
    return buffer;
}

void checkAgainstReference(std::string_view text, char separator,
                           const std::optional<bus::Extended> &value)
{
    const auto expected = reference::strToFloat(text, separator);
    fuzz::require(value.has_value() == expected.has_value(),
                  "StrToFloat accepts what the reference accepts", fuzz::printable(text));
    if (!value)
        return;
    fuzz::require(reference::fromLongDouble(*value) == *expected,
                  "StrToFloat gives the reference's value",
                  fuzz::printable(text) + ": " + hexOf(*value) + " against " +
                      hexOf(reference::toLongDouble(*expected)));
    const std::string printed = bus::FloatToStr(*value, separator);
    fuzz::require(printed == reference::floatToStr(*expected, separator),
                  "FloatToStr writes the reference's text", hexOf(*value) + ": " + printed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = static_cast<char>(data[0]);
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);

    const auto value = bus::tryStrToFloat(text, separator);
    try {
        const bus::Extended thrown = bus::StrToFloat(text, separator);
        fuzz::require(value.has_value(), "StrToFloat raises where tryStrToFloat rejects",
                      fuzz::printable(text));
        fuzz::require(reference::fromLongDouble(thrown) == reference::fromLongDouble(*value),
                      "StrToFloat and tryStrToFloat give one value", fuzz::printable(text));
    } catch (const bus::EConvertError &e) {
        fuzz::require(!value.has_value(), "StrToFloat rejects only what tryStrToFloat rejects",
                      fuzz::printable(text));
        fuzz::require(e.Message() == fuzz::invalidFloatMessage(text),
                      "a rejection quotes the whole text", fuzz::printable(e.Message()));
    }

    if (value)
        fuzz::checkReadBack(*value, separator);
    checkAgainstReference(text, separator, value);
    return 0;
}
