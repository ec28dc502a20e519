#pragma once
// Ranges of input values for sweeps, stepped exactly in decimal.
//
// "0,05..20:0,05" gives the texts 0,05  0,1  0,15 ... 20: every value is an integer count of
// the finest decimal place among the three bounds, so no binary error accumulates. The texts
// then go through the same conversion as a typed field.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plan {

// A decimal value m / 10^scale.
struct Decimal {
    std::int64_t mantissa = 0;
    int scale = 0;
};

// Reads an optional sign, digits and an optional separator with more digits (at least one
// digit in all, at most 18 significant). nullopt for anything else.
//   parseDecimal("-0,05", ',') -> {-5, 2},  parseDecimal("20", ',') -> {20, 0}
std::optional<Decimal> parseDecimal(std::string_view text, char separator);

// The shortest text of a decimal: no trailing zeros in the fraction, no trailing separator.
//   formatDecimal({10, 2}, ',') -> "0,1",  formatDecimal({2000, 2}, ',') -> "20"
std::string formatDecimal(Decimal value, char separator);

// FROM..TO:STEP, with FROM <= TO and STEP > 0: the values FROM, FROM + STEP, ... up to TO.
class DecimalRange {
public:
    // nullopt when the text is not such a range, or when it holds more than maxCount values.
    static std::optional<DecimalRange> parse(std::string_view text, char separator,
                                             std::int64_t maxCount, bool stepRequired);

    std::int64_t count() const { return m_count; }
    // Decimal places of the values: 0 for a range of whole numbers.
    int scale() const { return m_scale; }
    // The text of the i-th value, i < count().
    std::string text(std::int64_t i, char separator) const;
    // The i-th value as a decimal.
    Decimal at(std::int64_t i) const { return {m_from + i * m_step, m_scale}; }

private:
    std::int64_t m_from = 0;
    std::int64_t m_step = 1;
    std::int64_t m_count = 0;
    int m_scale = 0;
};

} // namespace plan
