#pragma once
// Numbers rounded for readers. The answers for people (the plant window's verdict cells and
// sentences, the chart's labels, the text table, the form) show a length to the metre and a
// count whole, where the core writes up to 15 digits; the answers for programs (CSV, JSON
// Lines, the workbook), the window's tool tips and its copied cells keep the core's exact text.
//
// The rounding is decided on the decimal text itself, digit by digit, never through a binary
// number, so that what a reader sees is the core's text cut at a place: a text with no more
// decimals than the place keeps every byte; a longer one keeps exactly that many, rounded
// toward the side that leaves less room. A margin or an allowed length is rounded down (a
// reserve gets smaller, a shortfall larger); a planned length is rounded up. The separator is
// the one the text was written with (',' or '.'), the one given only where the text has none
// ("1E-5"); scientific texts come out in fixed notation, and a text that is no decimal number
// (a message) comes back as it stands.
//   readerKm("7,83333333333333", ',') -> "7,833"
//   readerKm("-1,6666", ',')          -> "-1,667"   (a shortfall up in magnitude)
//   readerKm("0,0005", ',')           -> "0,000"
//   readerKm("-9,9999", ',')          -> "-10,000"
//   readerKm("0,844", ',')            -> "0,844"    (no more decimals than a metre's: as is)
//   readerKm("1E-5", ',')             -> "0,000"
//   readerCount("12", ',')            -> "12"
//   readerCount("-0,5", ',')          -> "-1"
//   readerPlannedKm("1,9001", ',')    -> "1,901"

#include <string>
#include <string_view>

namespace plan {

// Whether a front end shows the core's exact texts or the readers' rounding of them.
enum class Numbers { Exact, ForReaders };

// How a rounding goes where digits are dropped: toward minus or plus infinity.
enum class Toward { Less, More };

// The decimal text cut to at most `decimals` places, rounded `toward` where a digit other than
// 0 is dropped; the text as it stands where it has no more places than that, or is not a
// number as bus::FloatToStr writes one (an optional '-', digits, ',' or '.' and digits, an
// exponent "E-5"). `separator` is written only where the text has none of its own.
//   roundedText("2,71828", 2, Toward::More, ',') -> "2,72"
//   roundedText("2,71828", 0, Toward::Less, ',') -> "2"
//   roundedText("1.5E-3", 2, Toward::Less, ',')  -> "0.00"
//   roundedText("-1E-5", 3, Toward::Less, ',')   -> "-0,001"
//   roundedText("kein", 3, Toward::Less, ',')    -> "kein"
std::string roundedText(std::string_view text, int decimals, Toward toward, char separator);

// A margin or an allowed length in km, to the metre, rounded down.
std::string readerKm(std::string_view text, char separator);
// A count of meters, whole, rounded down.
std::string readerCount(std::string_view text, char separator);
// A planned length in km, to the metre, rounded up.
std::string readerPlannedKm(std::string_view text, char separator);

// The text as the numbers ask: as it stands for Exact, else readerKm or readerCount.
std::string shownKm(std::string_view text, char separator, Numbers numbers);
std::string shownCount(std::string_view text, char separator, Numbers numbers);

} // namespace plan
