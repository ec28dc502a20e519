#include "plan/reader_numbers.h"

#include <algorithm>
#include <cstddef>

namespace plan {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal text taken apart: its digits without the separator, and where the point stands
// among them once the exponent is applied (0: before the first digit; may lie outside them).
struct DecimalText {
    bool negative = false;
    std::string digits;
    long long point = 0;
    char separator = 0; // 0: the text has none
};

// Beyond this an exponent only moves the point farther out of every place a reader sees.
constexpr long long kExponentBound = 100000;

bool parse(std::string_view text, DecimalText &out)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        out.negative = true;
        ++i;
    }
    const std::size_t integerStart = i;
    while (i < text.size() && isDigit(text[i]))
        out.digits += text[i++];
    out.point = static_cast<long long>(i - integerStart);
    if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
        out.separator = text[i++];
        const std::size_t fractionStart = i;
        while (i < text.size() && isDigit(text[i]))
            out.digits += text[i++];
        if (i == fractionStart)
            return false; // FloatToStr never ends on a separator
    }
    if (out.digits.empty())
        return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            negativeExponent = text[i++] == '-';
        const std::size_t exponentStart = i;
        long long exponent = 0;
        while (i < text.size() && isDigit(text[i])) {
            if (exponent < kExponentBound)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (i == exponentStart)
            return false;
        out.point += negativeExponent ? -exponent : exponent;
    }
    return i == text.size();
}

// Adds one in the last place of a string of digits, carrying into a new first digit.
void increment(std::string &digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::string roundedText(std::string_view text, int decimals, Toward toward, char separator)
{
    DecimalText number;
    if (decimals < 0 || !parse(text, number))
        return std::string(text);
    const auto size = static_cast<long long>(number.digits.size());
    if (size - number.point <= decimals)
        return std::string(text);

    // The digits kept: the whole part (a 0 where the point stands before every digit), then
    // `decimals` places, each a 0 where it lies before the first digit.
    std::string kept = number.point > 0 ? number.digits.substr(0, std::size_t(number.point)) : "0";
    for (long long place = number.point; place < number.point + decimals; ++place)
        kept += place >= 0 && place < size ? number.digits[std::size_t(place)] : '0';
    bool droppedAny = false;
    for (long long place = std::max(number.point + decimals, 0LL); place < size; ++place)
        droppedAny = droppedAny || number.digits[std::size_t(place)] != '0';
    // Dropping digits moves toward zero; away from it is one more in the last place kept.
    const bool awayFromZero = number.negative ? toward == Toward::Less : toward == Toward::More;
    if (droppedAny && awayFromZero)
        increment(kept);

    std::size_t whole = kept.size() - std::size_t(decimals);
    std::size_t leading = 0;
    while (leading + 1 < whole && kept[leading] == '0')
        ++leading;
    std::string out = number.negative ? "-" : "";
    out.append(kept, leading, whole - leading);
    if (decimals > 0) {
        out += number.separator != 0 ? number.separator : separator;
        out.append(kept, whole, std::string::npos);
    }
    return out;
}

std::string readerKm(std::string_view text, char separator)
{
    return roundedText(text, 3, Toward::Less, separator);
}

std::string readerCount(std::string_view text, char separator)
{
    return roundedText(text, 0, Toward::Less, separator);
}

std::string readerPlannedKm(std::string_view text, char separator)
{
    return roundedText(text, 3, Toward::More, separator);
}

std::string shownKm(std::string_view text, char separator, Numbers numbers)
{
    return numbers == Numbers::Exact ? std::string(text) : readerKm(text, separator);
}

std::string shownCount(std::string_view text, char separator, Numbers numbers)
{
    return numbers == Numbers::Exact ? std::string(text) : readerCount(text, separator);
}

} // namespace plan
