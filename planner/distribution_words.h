#pragma once
// The words the Verteilung column shows for the plant file's keys: the file keeps "end" and
// "even", as the plan reads them; the window speaks German.
//   distributionWord("end") -> "am Ende",  distributionWord("even") -> "verteilt"
//   distributionWord("evenly") -> "evenly" (no key: the text as typed, so that its fault shows)
//   distributionKeyOf("verteilt") -> "even",  distributionKeyOf("even") -> "even"

#include <string>
#include <string_view>

#include "plan/verdict.h"

namespace planner {

// The column's word for a distribution.
std::string_view distributionWord(plan::Distribution distribution);
// The word for a cell's text where it is a key; the text itself otherwise.
std::string distributionWord(std::string_view text);
// The key a word (or a key) stands for; the text itself otherwise.
std::string distributionKeyOf(std::string_view text);

} // namespace planner
