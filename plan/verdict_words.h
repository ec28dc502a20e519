#pragma once
// The verdict in German words, for every front end that says it in German: the text table of
// the plan command, its workbook's verdict row, the plant window's verdict columns, summary and
// detail, and the documentation form. The colours a verdict is set in stand here too, so that a
// cell, a label and a printed line agree. The machine answers (CSV, JSON) keep their English
// keys and "yes"/"no" (plan/answer_columns.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plan/plant.h"
#include "plan/reader_numbers.h"

namespace plan {

// The colours of a verdict as 0xRRGGBB: words that work in green, words that fail in red; behind
// them, where a cell or a row is tinted, pale green and pale red.
inline constexpr std::uint32_t kWorksRgb = 0x107020;
inline constexpr std::uint32_t kFailsRgb = 0xB00000;
inline constexpr std::uint32_t kWorksFillRgb = 0xD4EED4;
inline constexpr std::uint32_t kFailsFillRgb = 0xF6D0D0;

// "ja" or "nein" at rates[rate]; "-" where the segment was not judged.
std::string_view worksWord(const JudgedSegment &judged, std::size_t rate);

// The margin at rates[rate] as the window shows it: "0,844 km, 21 Zähler", "kein Segment
// möglich" where no cable works there, the meters alone where the master's unit loads or its
// current limit ("-10 Zähler"); for a row of a bus the bus's capacitance left ("684 nF"); empty
// where the segment was not judged. For readers the km to the metre and the meters whole, both
// rounded down (plan/reader_numbers.h): "7,833 km, 21 Zähler" for "7,83333333333333 km, 21
// Zähler".
std::string marginWords(const JudgedSegment &judged, std::size_t rate,
                        Numbers numbers = Numbers::Exact);

// The verdict at rates[rate] in one cell of the text table: "ja, Versorgung, 0,844 km",
// "nein, Kapazität, -1 km", "nein, kein Segment möglich", "nein, Master, -10 Zähler", "nein,
// Master (Strom), -1 Zähler" (a named master's current), "ja, Kapazität (Master), 0,5 km", for a
// row of a bus without a length ("nein, Kapazität"); "-" where the segment was not judged. For
// readers its numbers rounded as marginWords rounds them.
std::string rateWords(const JudgedSegment &judged, std::size_t rate,
                      Numbers numbers = Numbers::Exact);

// A rate's label, "2400 Bits/s", or "keine" for nullptr.
std::string_view rateWords(const bus::Rate *rate);

// The limit's name where the column is narrow: "verteilt" for the spread supply.
std::string_view shortLimitName(Limit limit);

// The distribution cell in words: "verteilt" for even, "am Ende" for end or empty, any other
// text as it stands.
std::string_view distributionWords(std::string_view distribution);

// A measured value against its figure: "über 10 %", "im Rahmen"; "nicht lesbar" where the text
// is no number; empty where nothing was compared.
std::string_view deviationWords(const Comparison &comparison);

// The measured values of a segment together: "Abweichung über 10 %: Schleife,
// Spannungsabfall", "im Rahmen", or empty where nothing was compared.
std::string measurementWords(const JudgedSegment &judged);

// "1 Segment", "2 Segmente".
std::string segmentCount(std::size_t count);

// "1 Zeile", "2 Zeilen".
std::string rowCount(std::size_t count);

// Why a plant has no rate, after "Die Anlage arbeitet bei keiner Baudrate.": "Ein Segment
// arbeitet bei keiner Baudrate, oder seine Zeile ist nicht lesbar.", for more "3 Segmente
// arbeiten bei keiner Baudrate, oder ihre Zeilen sind nicht lesbar."; where every segment works
// at some rate but at none all of them, that; without segments, that.
std::string noRateWords(const PlantTally &tally);

// What the fixed window's fields beside a verdict are: that window's answers, whose summary
// always names 2400 Bits/s, judging nothing.
std::string fixedWindowFieldsWords();

// The plant's rate after "Anlage: ": "höchste Baudrate 2400 Bits/s", "keine Baudrate, bei der
// jedes Segment arbeitet", "keine Segmente".
std::string plantRateWords(const PlantTally &tally);

// The names of failing segments, each in quotation marks ("„Haus C“"), ", " between them, so
// that every name can be told apart whatever it holds; a line break or tab in a name a space.
// Where fewer names are given than fail: " und 3 weitere" after them.
//   failingList({"Haus C", "B – Süd"}, 2) -> "„Haus C“, „B – Süd“"
//   failingList({"S1"}, 4)                -> "„S1“ und 3 weitere"
std::string failingList(const std::vector<std::string> &names, std::size_t failing);

// The segments to re-size, or that every segment works: "Bei 300 Bits/s scheitern: „Haus C“",
// "Jedes Segment arbeitet bei 9600 Bits/s."; empty without segments.
std::string failingWords(const PlantVerdict &plant);

} // namespace plan
