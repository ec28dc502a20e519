#pragma once
// The columns of a row's verdict beside its inputs, in words (the colour the window adds only
// repeats them): at each rate whether the segment works, the rule that limits it and the margin
// left (or missing, where negative), then the segment's highest rate and the message of a
// rejected text or a missing input, exactly as the plan command answers it.
//
//   300 Bits/s  Grenze bei 300  Reserve bei 300      ...  Höchste Rate  Meldung
//   ja          Versorgung      0,844 km, 21 Zähler  ...  2400 Bits/s
//   nein        Kapazität       kein Segment möglich
//   -                                                     keine         Manque paramètres

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "plan/plant.h"

namespace planner {

struct VerdictColumn {
    enum class Kind { Works, Limit, Margin, HighestRate, Message };
    Kind kind;
    std::size_t rate = 0; // into bus::kRates, for Works, Limit and Margin
};

inline constexpr std::array<VerdictColumn, 11> kVerdictColumns{{
    {VerdictColumn::Kind::Works, 0},
    {VerdictColumn::Kind::Limit, 0},
    {VerdictColumn::Kind::Margin, 0},
    {VerdictColumn::Kind::Works, 1},
    {VerdictColumn::Kind::Limit, 1},
    {VerdictColumn::Kind::Margin, 1},
    {VerdictColumn::Kind::Works, 2},
    {VerdictColumn::Kind::Limit, 2},
    {VerdictColumn::Kind::Margin, 2},
    {VerdictColumn::Kind::HighestRate},
    {VerdictColumn::Kind::Message},
}};

// "300 Bits/s", "Grenze bei 300", "Reserve bei 300", "Höchste Rate", "Meldung".
std::string verdictHeading(const VerdictColumn &column);

// The cell of a judged row: "ja" or "nein" ("-" where the row is not judged); the limit's name
// (plan::limitName); "0,844 km, 21 Zähler" ("kein Segment möglich" where no cable works at the
// rate); the highest rate's label or "keine"; the message. Empty where there is nothing to say.
std::string verdictText(const plan::JudgedSegment &judged, const VerdictColumn &column);

// Whether the cell says that the segment works (true), fails (false), or neither.
std::optional<bool> verdictWorks(const plan::JudgedSegment &judged, const VerdictColumn &column);

} // namespace planner
