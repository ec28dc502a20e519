// StrToInt on any text, and IntToStr on any 32-bit value (the input's first four bytes).
//   - tryStrToInt agrees with a second reading of the grammar written here from its rules;
//   - StrToInt raises EConvertError quoting the text exactly where tryStrToInt rejects;
//   - IntToStr of an accepted value, and of any value, reads back to that value, through
//     StrToInt and through StrToFloat; "$" and its eight hex digits read back too.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "bus/conversions.h"
#include "bus/exceptions.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool allOf(std::string_view text, bool (*accepted)(char))
{
    for (const char c : text) {
        if (!accepted(c))
            return false;
    }
    return true;
}

bool isDecimal(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return isDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string_view withoutLeadingZeros(std::string_view digits)
{
    const auto first = digits.find_first_not_of('0');
    return first == digits.npos ? std::string_view("0") : digits.substr(first);
}

// The grammar read another way: find the form by its prefix, check the characters, then the
// number of significant digits, and only then the value.
std::optional<std::int32_t> expectedValue(std::string_view text)
{
    const auto start = text.find_first_not_of(' ');
    if (start == text.npos)
        return std::nullopt;
    text.remove_prefix(start);

    std::optional<std::string_view> hex;
    if (text.starts_with("0x") || text.starts_with("0X"))
        hex = text.substr(2);
    else if (text[0] == '$' || text[0] == 'x' || text[0] == 'X')
        hex = text.substr(1);
    if (hex) {
        if (hex->empty() || !allOf(*hex, isHex))
            return std::nullopt;
        const std::string_view significant = withoutLeadingZeros(*hex);
        if (significant.size() > 8)
            return std::nullopt;
        std::uint32_t bits = 0;
        std::from_chars(significant.data(), significant.data() + significant.size(), bits, 16);
        std::int32_t value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    const bool negative = text[0] == '-';
    if (negative || text[0] == '+')
        text.remove_prefix(1);
    if (text.empty() || !allOf(text, isDecimal))
        return std::nullopt;
    const std::string_view significant = withoutLeadingZeros(text);
    if (significant.size() > 10)
        return std::nullopt;
    std::int64_t magnitude = 0;
    std::from_chars(significant.data(), significant.data() + significant.size(), magnitude);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void checkIntToStr(std::int32_t value)
{
    const std::string text = bus::IntToStr(value);
    fuzz::require(bus::tryStrToInt(text) == value, "IntToStr reads back through StrToInt", text);
    fuzz::require(bus::tryStrToFloat(text, ',') == static_cast<bus::Extended>(value),
                  "IntToStr reads back through StrToFloat", text);
    char hex[12];
    std::snprintf(hex, sizeof hex, "$%08X", static_cast<std::uint32_t>(value));
    fuzz::require(bus::tryStrToInt(hex) == value, "eight hex digits read back", hex);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto value = bus::tryStrToInt(text);
    fuzz::require(value == expectedValue(text), "StrToInt reads the grammar",
                  fuzz::printable(text));
    try {
        const std::int32_t thrown = bus::StrToInt(text);
        fuzz::require(value == thrown, "StrToInt and tryStrToInt agree", fuzz::printable(text));
    } catch (const bus::EConvertError &e) {
        fuzz::require(!value.has_value(), "StrToInt rejects only what tryStrToInt rejects",
                      fuzz::printable(text));
        fuzz::require(e.Message() == fuzz::invalidIntegerMessage(text),
                      "a rejection quotes the whole text", fuzz::printable(e.Message()));
    }
    if (value)
        checkIntToStr(*value);
    if (size >= 4) {
        std::int32_t any;
        std::memcpy(&any, data, sizeof any);
        checkIntToStr(any);
    }
    return 0;
}
