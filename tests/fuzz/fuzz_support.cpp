#include "tests/fuzz/fuzz_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "bus/conversions.h"
#include "bus/exceptions.h"

namespace fuzz {

using bus::Extended;

namespace {

constexpr Extended kSmallestNormal = std::numeric_limits<Extended>::min();

std::string hexOf(Extended v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", v);
    return buffer;
}

} // namespace

void fail(std::string_view property, std::string_view detail)
{
    std::fprintf(stderr, "property violated: %.*s\n  %.*s\n", static_cast<int>(property.size()),
                 property.data(), static_cast<int>(detail.size()), detail.data());
    std::abort();
}

Input splitInput(const std::uint8_t *data, std::size_t size)
{
    Input input;
    if (size == 0)
        return input;
    input.separator = static_cast<char>(data[0]);
    std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    for (std::size_t i = 0; i < input.texts.size(); ++i) {
        const std::size_t end = i + 1 < input.texts.size() ? rest.find('\n') : rest.npos;
        input.texts[i] = rest.substr(0, end);
        if (end == rest.npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return input;
}

bool readsBack(char separator)
{
    return !(separator >= '0' && separator <= '9') && separator != 'E' && separator != 'e';
}

std::string invalidFloatMessage(std::string_view text)
{
    return "'" + std::string(text) + "' n'est pas une valeur en virgule flottante correcte";
}

std::string invalidIntegerMessage(std::string_view text)
{
    return "'" + std::string(text) + "' n'est pas une valeur entière correcte";
}

void checkReadBack(Extended value, char separator)
{
    require(std::isfinite(value), "an accepted text gives a finite value", hexOf(value));
    const std::string text = bus::FloatToStr(value, separator);
    if (!readsBack(separator))
        return;
    const auto back = bus::tryStrToFloat(text, separator);
    require(back.has_value(), "FloatToStr's text reads back", printable(text));
    const std::string detail = hexOf(value) + " -> " + printable(text) + " -> " + hexOf(*back);

    const Extended magnitude = std::fabs(value);
    if (magnitude < kSmallestNormal) {
        // Zero, either sign, and subnormals print as "0".
        require(text == "0" && *back == 0 && !std::signbit(*back),
                "a value below the normal range reads back as +0", detail);
        return;
    }
    require(std::signbit(*back) == std::signbit(value), "the sign reads back", detail);

    // The text holds the value rounded to 15 significant digits: at most half a unit of the
    // 15th digit away (ties go away from zero, still half a unit), plus what the three-step
    // scalings add: under 1 unit of the 18th digit when printing and a few 2^-64 relative
    // when reading back, together below 0.002 units of the 15th digit. Near a power of ten
    // log10 may put the value one decade off; the bound then only loosens, or still holds by
    // far, since such a value prints as that power of ten.
    const int decade = static_cast<int>(std::floor(std::log10(magnitude)));
    const Extended unit = std::pow(Extended{10}, decade - 14);
    const Extended bound = 0.502L * unit + std::numeric_limits<Extended>::denorm_min();
    require(std::fabs(*back - value) <= bound, "the text reads back within 15-digit rounding",
            detail);
    // Read back as a normal value, it prints as the same digits.
    if (std::fabs(*back) >= kSmallestNormal) {
        require(bus::FloatToStr(*back, separator) == text, "the text read back prints the same",
                detail + " -> " + printable(bus::FloatToStr(*back, separator)));
    }
}

Extended checkResultText(std::string_view text, char separator)
{
    require(!text.empty(), "a result is never empty");
    require(text != "NAN" && text != "INF" && text != "-INF",
            "a computation writes no NaN or infinity", text);
    if (!readsBack(separator))
        return std::numeric_limits<Extended>::quiet_NaN();
    const auto value = bus::tryStrToFloat(text, separator);
    require(value.has_value(), "a result text reads back with the same separator", printable(text));
    require(std::isfinite(*value), "a result text reads back finite", printable(text));
    if (*value == 0 || std::fabs(*value) >= kSmallestNormal) {
        require(bus::FloatToStr(*value, separator) == text,
                "a result text read back prints the same", printable(text));
    }
    return *value;
}

std::string printable(std::string_view text)
{
    std::string shown = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127) {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    return shown + "'";
}

testing_support::RecordedRun runInOrder(const bus::PageDescription &page, const bus::Inputs &texts,
                                        char separator)
{
    testing_support::RecordedRun run = testing_support::record(page.compute, texts, separator);
    for (std::size_t i = 0; i < run.writes.size(); ++i) {
        require(i < page.results.size() && run.writes[i].first == page.results[i].field,
                "the results come in order");
    }
    return run;
}

} // namespace fuzz
