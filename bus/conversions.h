#pragma once
// Text <-> number conversions of the calculator, with the decimal separator as a parameter.
//
// None of them uses a thousands separator, and all of them take or give text exactly as a
// field holds it: nothing is trimmed beyond what the grammar allows, nothing is case-folded.
// The separator is one byte; the program passes its DecimalSeparator.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bus/arithmetic.h"

namespace bus {

// Reads a decimal number into extended. Grammar, in order:
//   spaces (' ' only), at most one sign, integer digits, optionally the separator and fraction
//   digits (at least one digit or the separator must be present), optionally 'E'/'e' with at
//   most one sign and digits (none means exponent 0; digits are read only while the exponent
//   so far is below 500, so exponents above 4999 leave digits over), spaces, end of text.
// The digits accumulate in extended (times 10, plus the digit, each rounded), then the
// accumulator is scaled by 10^(exponent - fraction digits) with scaleByPowerOfTen; at
// -5120 or below the value is zero. The sign comes last, so "-0" gives negative zero.
// Up to 19 significant digits with a decimal exponent up to 27 give the nearest extended.
// Returns nullopt for a text outside the grammar or a value (or accumulator) beyond the
// extended range; too small a value becomes subnormal or zero. Time is linear in the text.
//   tryStrToFloat("  1,5E2 ", ',') -> 150,  tryStrToFloat(",", ',') -> 0,
//   tryStrToFloat("1.5", ',') -> nullopt,   tryStrToFloat("+", ',') -> nullopt
std::optional<Extended> tryStrToFloat(std::string_view text, char separator);

// tryStrToFloat, raising EConvertError "'<text>' n'est pas une valeur en virgule flottante
// correcte" where it gives nullopt.
Extended StrToFloat(std::string_view text, char separator);

// Reads a 32-bit signed integer: leading spaces (' ' only), then either at most one sign and
// one or more decimal digits in [-2147483648, 2147483647], or one of the prefixes "$", "x",
// "X", "0x", "0X" (no sign) and one or more hex digits of at most 32 bits, taken as two's
// complement; then the end of the text (a trailing space rejects it).
//   tryStrToInt(" -12") -> -12,  tryStrToInt("$FFFFFFFF") -> -1,  tryStrToInt("0x32") -> 50,
//   tryStrToInt("50 ") -> nullopt,  tryStrToInt("2147483648") -> nullopt
std::optional<std::int32_t> tryStrToInt(std::string_view text);

// The value of a hexadecimal digit, of either case; -1 for any other character.
//   hexDigitValue('7') -> 7,  hexDigitValue('f') -> 15,  hexDigitValue('G') -> -1
int hexDigitValue(char c);

// tryStrToInt, raising EConvertError "'<text>' n'est pas une valeur entière correcte" where
// it gives nullopt.
std::int32_t StrToInt(std::string_view text);

// General format with 15 significant digits. Zero and magnitudes below the smallest normal
// extended (2^-16382) give "0"; infinities "INF"/"-INF", a NaN "NAN". Otherwise the
// magnitude becomes 18 digits (scaled by 10^(18 - E) with scaleByPowerOfTen, E estimated from
// the binary exponent, rounded to an integer ties to even), cut to 15 by the 16th digit alone
// (5 or more rounds up), trailing zeros dropped. Fixed notation for decimal exponents from
// 0.0001 up to below 10^15, scientific ("1,5E300", "1E-5") otherwise; never a trailing
// separator, grouping or padding.
//   FloatToStr(192.2L, ',') -> "192,2",  FloatToStr(1.0L / 3, ',') -> "0,333333333333333",
//   FloatToStr(999999999999999.5L, ',') -> "1E15",  FloatToStr(-2.5L, '.') -> "-2.5"
std::string FloatToStr(Extended value, char separator);

// The value FloatToStr's text reads back as: tryStrToFloat(FloatToStr(value, s), s) for either
// separator, without the text (the same 15 digits, scaled as the reader scales them); the value
// itself where the text does not read back (infinities, a NaN).
//   readBack(1.0L / 3) -> the extended nearest 0.333333333333333
Extended readBack(Extended value);

// Decimal digits, a leading '-' for negatives, no grouping.
//   IntToStr(-2147483648) -> "-2147483648"
std::string IntToStr(std::int32_t value);

} // namespace bus
