/*
 * Converts between field texts and numbers in both directions. tryStrToFloat and tryStrToInt walk
 * the text with a Cursor and return nullopt on any rejection; StrToFloat and StrToInt turn that
 * into EConvertError. FloatToStr and readBack both start from significantDigits: one builds the
 * text from those digits, the other computes the value that text parses back to. Parsing and
 * formatting both scale by powers of ten through scaleByPowerOfTen, and no state outlives a call.
 */
#include "bus/conversions.h"

#include <array>
#include <charconv>
#include <cmath>

#include "bus/powers_of_ten.h"

namespace bus {

namespace {

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reading position over a text, with the few moves the grammars need.
class Cursor {
public:
    explicit Cursor(std::string_view text) : m_text(text) {}
    bool atEnd() const { return m_pos == m_text.size(); }
    // Past the end this gives '\0', which no digit or sign test matches, so callers can peek
    // without checking atEnd first.
    char peek(std::size_t ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
    }
    void advance(std::size_t count = 1) { m_pos += count; }
    // Consumes the character only when it matches, so a failed take leaves the position unchanged
    // for the next alternative.
    bool take(char c)
    {
        if (atEnd() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }
    void skipSpaces()
    {
        // Only the plain space is skipped; a tab is left in place and later fails the end-of-text
        // check.
        while (take(' ')) {
        }
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Exponents are read while below this; the digit that reaches it is the last one read.
constexpr int kExponentReadLimit = 500;

} // namespace

std::optional<Extended> tryStrToFloat(std::string_view text, char separator)
{
    Cursor in(text);
    in.skipSpaces();
    const bool negative = in.peek() == '-';
    if (negative || in.peek() == '+')
        in.advance();

    Extended accumulator = 0;
    bool tookMantissa = false;
    // Integer and fraction digits feed the same accumulator, so "1,5" leaves 15 with one fraction
    // digit, and the scale below restores 1.5.
    const auto takeDigits = [&]() -> std::optional<std::int64_t> {
        std::int64_t count = 0;
        while (isDigit(in.peek())) {
            accumulator = accumulator * 10;
            accumulator = accumulator + (in.peek() - '0');
            // Once beyond the range the text is rejected whatever follows.
            if (std::isinf(accumulator))
                return std::nullopt;
            in.advance();
            ++count;
        }
        return count;
    };

    const auto integerDigits = takeDigits();
    if (!integerDigits)
        return std::nullopt;
    // The separator alone counts as a mantissa, which is why "," reads as 0 while "+" is rejected.
    tookMantissa = *integerDigits > 0;
    std::int64_t fractionDigits = 0;
    if (in.take(separator)) {
        tookMantissa = true;
        const auto digits = takeDigits();
        if (!digits)
            return std::nullopt;
        fractionDigits = *digits;
    }
    if (!tookMantissa)
        return std::nullopt;

    int exponent = 0;
    if (in.take('E') || in.take('e')) {
        const bool negativeExponent = in.peek() == '-';
        if (negativeExponent || in.peek() == '+')
            in.advance();
        // The loop stops once the exponent reaches 500, so the largest exponent read is 499 * 10 +
        // 9 = 4999. In "1E5000" the digits 5, 0, 0 give 500 and the last '0' is left over, failing
        // the end check.
        while (exponent < kExponentReadLimit && isDigit(in.peek())) {
            exponent = exponent * 10 + (in.peek() - '0');
            in.advance();
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    in.skipSpaces();
    if (!in.atEnd())
        return std::nullopt;

    // Computed in 64 bits because the fraction digit count grows with the text's length. At or
    // below -kMaxPowerOfTen - 1 no scaling is done and the value stays zero.
    const std::int64_t scale = exponent - fractionDigits;
    Extended value = 0;
    if (scale > -kMaxPowerOfTen - 1) {
        // scale <= 4999 here: the exponent is at most 4999.
        value = scaleByPowerOfTen(accumulator, static_cast<int>(scale));
        if (std::isinf(value))
            return std::nullopt;
    }
    // The sign goes on after scaling, so a zero magnitude gives negative zero for a leading '-'.
    return negative ? -value : value;
}

Extended StrToFloat(std::string_view text, char separator)
{
    if (const auto value = tryStrToFloat(text, separator))
        return *value;
    throw bus::EConvertError::invalidFloat(text);
}

std::optional<std::int32_t> tryStrToInt(std::string_view text)
{
    Cursor in(text);
    in.skipSpaces();

    // A '0' followed by 'x' or 'X' counts as a prefix, so "0x" with no digits after it is rejected
    // rather than read as zero.
    const bool hex = in.peek() == '$' || in.peek() == 'x' || in.peek() == 'X' ||
                     (in.peek() == '0' && (in.peek(1) == 'x' || in.peek(1) == 'X'));
    if (hex) {
        in.advance(in.peek() == '0' ? 2 : 1);
        std::uint64_t value = 0;
        bool any = false;
        for (int digit; (digit = hexDigitValue(in.peek())) >= 0; in.advance()) {
            value = value * 16 + static_cast<unsigned>(digit);
            // Checked after every digit, so the value is at most 0xFFFFFFFF before the next step
            // and value * 16 + 15 cannot overflow 64 bits.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
            any = true;
        }
        if (!any || !in.atEnd())
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    const bool negative = in.peek() == '-';
    if (negative || in.peek() == '+')
        in.advance();
    // Magnitude limit: 2^31 for a negative number, 2^31 - 1 otherwise.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    bool any = false;
    for (; isDigit(in.peek()); in.advance()) {
        magnitude = magnitude * 10 + (in.peek() - '0');
        if (magnitude > limit)
            return std::nullopt;
        any = true;
    }
    if (!any || !in.atEnd())
        return std::nullopt;
    // The negation happens in 64 bits, so a magnitude of 2^31 with a '-' becomes -2147483648
    // without overflowing.
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::int32_t StrToInt(std::string_view text)
{
    if (const auto value = tryStrToInt(text))
        return *value;
    throw bus::EConvertError::invalidInteger(text);
}

namespace {

constexpr std::int64_t kPow10_15 = 1'000'000'000'000'000;
constexpr std::int64_t kPow10_17 = 100'000'000'000'000'000;
constexpr std::int64_t kPow10_18 = 1'000'000'000'000'000'000;

// |v| * 10^(18 - decimalExponent), rounded to an integer, ties to even.
std::int64_t scaledDigits(Extended magnitude, int decimalExponent)
{
    return std::llrint(scaleByPowerOfTen(magnitude, 18 - decimalExponent));
}

// floor(a / 65536) for any sign of a.
constexpr int floorDiv65536(int a)
{
    // Rounds toward minus infinity for negatives: floorDiv65536(-1) gives -((1 + 65535) / 65536) =
    // -1, where plain division would give 0.
    return a >= 0 ? a / 65536 : -((-a + 65535) / 65536);
}

// FloatToStr's 15 digits of a finite magnitude of at least the smallest normal: the digits
// without their trailing zeros and E of 0.d1..d15 x 10^E.
struct SignificantDigits {
    std::int64_t digits = 0;
    int count = 0;
    int exponent = 0;
};

SignificantDigits significantDigits(Extended magnitude)
{
    // 0.d1..d18 x 10^E, with E first estimated from the binary exponent.
    const int binaryExponent = std::ilogb(magnitude);
    // This estimate can be one off; the two branches below bring the digit count back to exactly
    // 18. For 1000, ilogb is 9 and 19728 * 9 / 65536 floors to 2, so E = 3 and the digits come out
    // as 10^18. The first branch then divides by 10 and raises E to 4.
    int exponent = floorDiv65536(19728 * binaryExponent) + 1;
    std::int64_t digits = scaledDigits(magnitude, exponent);
    if (digits >= kPow10_18) {
        const std::int64_t quotient = digits / 10;
        const std::int64_t remainder = digits % 10;
        digits = quotient + (remainder > 5 || (remainder == 5 && (quotient & 1)) ? 1 : 0);
        ++exponent;
    } else if (digits < kPow10_17) {
        --exponent;
        digits = scaledDigits(magnitude, exponent);
    }

    // Cut to 15 digits by the 16th alone.
    std::int64_t kept = digits / 1000;
    if (digits / 100 % 10 >= 5)
        ++kept;
    if (kept == kPow10_15) {
        kept /= 10;
        ++exponent;
    }
    SignificantDigits significant{kept, 15, exponent};
    // count > 1 keeps at least one digit, so a value whose digits are all zeros after the first
    // still has one.
    while (significant.count > 1 && significant.digits % 10 == 0) {
        significant.digits /= 10;
        --significant.count;
    }
    return significant;
}

} // namespace

Extended readBack(Extended value)
{
    if (!std::isfinite(value))
        return value;
    const Extended magnitude = std::fabs(value);
    // Zero and subnormals, of either sign, read back as positive zero, the value of the text "0".
    if (magnitude < std::numeric_limits<Extended>::min())
        return 0; // "0"
    const SignificantDigits significant = significantDigits(magnitude);
    // The reader takes every digit of the text into one whole number, then scales it by the
    // exponent less the digits after the separator: the digits and their trailing zeros in
    // fixed notation up to the separator, otherwise the digits scaled by E - count.
    Extended read = 0;
    const int exponent = significant.exponent;
    // This is the only case where the text has no separator, so the reader sees digits followed by
    // zeros with scale 0. For 1500, digits 15 with count 2 and E 4 give 15 * 10 * 10. Every other
    // text, fixed with fraction digits or scientific, leaves the reader a scale of E - count.
    if (exponent >= significant.count && exponent <= 15) {
        Extended whole = static_cast<Extended>(significant.digits);
        for (int zero = significant.count; zero < exponent; ++zero)
            whole = whole * 10;
        read = scaleByPowerOfTen(whole, 0);
    } else {
        const int scale = exponent - significant.count;
        if (scale > -kMaxPowerOfTen - 1)
            read = scaleByPowerOfTen(static_cast<Extended>(significant.digits), scale);
    }
    // A text the reader would reject as out of range has no read-back value, so the input is
    // returned unchanged.
    if (std::isinf(read))
        return value;
    return value < 0 ? -read : read;
}

std::string FloatToStr(Extended value, char separator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const Extended magnitude = std::fabs(value);
    if (magnitude < std::numeric_limits<Extended>::min())
        return "0";

    const SignificantDigits digits = significantDigits(magnitude);
    // Sixteen bytes hold the at most 15 digits, since significantDigits keeps kept below 10^15.
    std::array<char, 16> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), digits.digits);
    const std::string_view significant(buffer.data(),
                                       static_cast<std::size_t>(end - buffer.data()));
    const int count = digits.count;
    const int exponent = digits.exponent;

    std::string text;
    text.reserve(24);
    if (value < 0)
        text += '-';
    // The 0.d x 10^E form puts exactly E digits before the separator. 192.2 has digits 1922 with E
    // 3, giving "192,2". 0.00015 has digits 15 with E -3, giving "0,00015".
    if (exponent >= -3 && exponent <= 15) {
        if (exponent >= 1) {
            if (count <= exponent) {
                text += significant;
                text.append(static_cast<std::size_t>(exponent - count), '0');
            } else {
                text += significant.substr(0, static_cast<std::size_t>(exponent));
                text += separator;
                text += significant.substr(static_cast<std::size_t>(exponent));
            }
        } else {
            text += '0';
            text += separator;
            text.append(static_cast<std::size_t>(-exponent), '0');
            text += significant;
        }
    } else {
        // Scientific text shows d,ddd, so its exponent is E - 1: 1.5e300 has digits 15 with E 301,
        // giving "1,5E300".
        text += significant[0];
        if (count > 1) {
            text += separator;
            text += significant.substr(1);
        }
        text += 'E';
        text += IntToStr(exponent - 1);
    }
    return text;
}

std::string IntToStr(std::int32_t value)
{
    // Twelve bytes are enough for the longest text, "-2147483648", at eleven characters.
    std::array<char, 12> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), end);
}

} // namespace bus
