#pragma once
// How much of a very long text a cell shows: a cell holds whatever was typed, pasted or read
// (a megabyte, if so), but the table paints, and assistive technology reads, the start and the
// end of it, with an ellipsis between.

#include <cstddef>
#include <string>
#include <string_view>

namespace planner {

// Texts up to this many bytes are shown whole.
inline constexpr std::size_t kShownBytes = 4000;

// The text itself where it is at most kShownBytes long; otherwise its first and last 1,500
// bytes or so (never cutting a UTF-8 sequence) with " … " between them.
//   shownText("75") -> "75"
std::string shownText(std::string_view text);

} // namespace planner
