/*
 * Reads and writes exact decimals as an int64 mantissa with a count of decimal places, and steps
 * ranges of them. DecimalRange::parse reads FROM, TO and STEP with parseDecimal, brings them to
 * the finest scale with rescale and keeps integers. text rebuilds each value through at and
 * formatDecimal.
 */
#include "plan/decimal_range.h"

#include <algorithm>

namespace plan {

namespace {

// 10^18 still fits in int64, and so does the difference of two values within ±10^18, which the
// count in parse needs.
constexpr int kMaxDigits = 18;

constexpr std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The mantissa of value written with `scale` decimal places (value.mantissa times
// 10^(scale - value.scale), scale >= value.scale), or nullopt where that needs more than 18
// digits.
std::optional<std::int64_t> rescale(Decimal value, int scale)
{
    const std::int64_t factor = pow10(scale - value.scale);
    const std::int64_t limit = pow10(kMaxDigits);
    // Divides the limit instead of multiplying, so the test itself cannot overflow; {5, 2} at
    // scale 3 gives 50.
    if (value.mantissa > limit / factor || value.mantissa < -limit / factor)
        return std::nullopt;
    return value.mantissa * factor;
}

} // namespace

std::optional<Decimal> parseDecimal(std::string_view text, char separator)
{
    std::size_t pos = 0;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative || (pos < text.size() && text[pos] == '+'))
        ++pos;
    Decimal value;
    int digits = 0;
    bool fraction = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        // A second separator falls to the digit test and rejects the text; "5," reads as 5.
        if (c == separator && !fraction) {
            fraction = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        // Leading zeros are not significant: "0,005" counts one digit.
        if (value.mantissa != 0 || c != '0')
            ++digits;
        // Checked before the digit is added, so the mantissa stays below 10^18 and the scale at
        // most 18.
        if (digits > kMaxDigits || value.scale >= kMaxDigits)
            return std::nullopt;
        value.mantissa = value.mantissa * 10 + (c - '0');
        if (fraction)
            ++value.scale;
    }
    // Rejects texts without a digit, such as "-" or ",".
    const bool anyDigit = text.find_first_of("0123456789") != std::string_view::npos;
    if (!anyDigit)
        return std::nullopt;
    if (negative)
        value.mantissa = -value.mantissa;
    return value;
}

std::string formatDecimal(Decimal value, char separator)
{
    // Drop trailing zeros of the fraction first.
    while (value.scale > 0 && value.mantissa % 10 == 0) {
        value.mantissa /= 10;
        --value.scale;
    }
    const bool negative = value.mantissa < 0;
    std::string digits = std::to_string(negative ? -value.mantissa : value.mantissa);
    if (value.scale > 0) {
        if (static_cast<int>(digits.size()) <= value.scale)
            digits.insert(0, static_cast<std::size_t>(value.scale) - digits.size() + 1, '0');
        digits.insert(digits.size() - static_cast<std::size_t>(value.scale), 1, separator);
    }
    return negative ? "-" + digits : digits;
}

std::optional<DecimalRange> DecimalRange::parse(std::string_view text, char separator,
                                                std::int64_t maxCount, bool stepRequired)
{
    // Without a colon the step is 1, unless stepRequired.
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos)
        return std::nullopt;
    const std::string_view fromText = text.substr(0, dots);
    std::string_view toText = text.substr(dots + 2);
    std::string_view stepText = "1";
    if (const std::size_t colon = toText.find(':'); colon != std::string_view::npos) {
        stepText = toText.substr(colon + 1);
        toText = toText.substr(0, colon);
    } else if (stepRequired) {
        return std::nullopt;
    }
    const auto from = parseDecimal(fromText, separator);
    const auto to = parseDecimal(toText, separator);
    const auto step = parseDecimal(stepText, separator);
    if (!from || !to || !step)
        return std::nullopt;

    // "0,05..20:0,05" becomes 5, 2000 and 5 at scale 2.
    const int scale = std::max({from->scale, to->scale, step->scale});
    const auto first = rescale(*from, scale);
    const auto last = rescale(*to, scale);
    const auto stride = rescale(*step, scale);
    if (!first || !last || !stride || *stride <= 0 || *last < *first)
        return std::nullopt;
    // Integer division stops at the last value not beyond TO: 5..2000 by 5 gives 400 values;
    // "1..2:0,3" gives 10..20 by 3, four values up to 1,9.
    const std::int64_t count = (*last - *first) / *stride + 1;
    if (count > maxCount)
        return std::nullopt;

    DecimalRange range;
    range.m_from = *first;
    range.m_step = *stride;
    range.m_count = count;
    range.m_scale = scale;
    return range;
}

std::string DecimalRange::text(std::int64_t i, char separator) const
{
    return formatDecimal(at(i), separator);
}

} // namespace plan
