#pragma once
// The exit statuses of mbuscalc.

namespace cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1; // a failure, a missing input, or output that failed
inline constexpr int kExitUsage = 2;   // bad usage: one line on standard error says what

} // namespace cli
