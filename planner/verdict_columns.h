#pragma once
// The columns of a row's verdict beside its inputs, in words (the colour the window adds only
// repeats them): at each rate whether the segment works, the rule that limits it and the margin
// left (or missing, where negative), the segment's highest rate, where asked the commissioning
// figures, whether what was measured deviates from them, and the message of a rejected text or
// a missing input, as the plan command answers it but worded in German (the computations'
// messages in French, as everywhere).
//
//   Höchste Rate  Meldung            300 Bits/s  Grenze bei 300  Reserve bei 300      ...
//   2400 Bits/s                      ja          Versorgung      0,844 km, 21 Zähler  ...
//                                    nein        Kapazität       kein Segment möglich
//   keine                            nein        Master          -10 Zähler
//   keine         Manque paramètres  -

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "plan/answer_columns.h"
#include "plan/plant.h"

namespace planner {

// The commissioning figures a column shows, in the order of the plan's answer.
using plan::Figure;
using plan::kFigures;

struct VerdictColumn {
    enum class Kind { Works, Limit, Margin, HighestRate, Figure, Deviation, Message };
    Kind kind;
    // Into bus::kRates for Works, Limit and Margin, kFigures for Figure, plan::kMeasured for
    // Deviation.
    std::size_t index = 0;
    // The answer's column it shows (plan/answer_columns.h), which words its cell and heading.
    const plan::SegmentColumn *column = nullptr;

    bool operator==(const VerdictColumn &) const = default;
};

// The verdict's columns in their order, the window's columns of the answer's table: the highest
// rate and the message first, then each rate's three, with commissioning the five figures, and
// a deviation for each measured quantity.
std::vector<VerdictColumn> verdictColumns(bool commissioning);
// Where the message stands among them.
inline constexpr std::size_t kMessageVerdict = 1;

// "300 Bits/s", "Grenze bei 300", "Reserve bei 300", "Höchste Rate", "Schleife (Ohm)",
// "Abweichung Schleife", "Meldung".
std::string verdictHeading(const VerdictColumn &column);

// The cell of a judged row: "ja" or "nein" ("-" where the row is not judged); the limit's name
// (plan::limitName); "0,844 km, 21 Zähler" ("kein Segment möglich" where no cable works at the
// rate, only the meters where the master limits: "-10 Zähler"); the highest rate's label or
// "keine"; a commissioning figure as the plan writes it; "über 10 %" or "im Rahmen" where a
// measured value is compared, as the form says it ("nicht lesbar" where it is no number); the
// message in German (plan::judgedMessage). Empty where there is nothing to say.
std::string verdictText(const plan::JudgedSegment &judged, const VerdictColumn &column);

// The cell as the table shows it: a margin's km to the metre and its meters whole, rounded
// toward less room ("7,833 km, 21 Zähler" for "7,83333333333333 km, 21 Zähler"); every other
// cell as verdictText. The tool tip and a copied cell keep verdictText.
std::string verdictShownText(const plan::JudgedSegment &judged, const VerdictColumn &column);

// Whether the cell says that the segment works (true), fails (false), or neither; a measured
// value within its figure counts as working.
std::optional<bool> verdictWorks(const plan::JudgedSegment &judged, const VerdictColumn &column);

} // namespace planner
