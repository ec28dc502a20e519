#pragma once
// The command line of mbuscalc:
//   mbuscalc length [--decimal-separator=C] [--json] [--] R C N
//   mbuscalc count  [--decimal-separator=C] [--json] [--] R C L
//   mbuscalc batch  [--decimal-separator=C]
// The texts reach the computation byte for byte as given (empty texts and spaces included;
// "--" lets a text start with "-"). length and count print one line per result written, with
// the window's label and unit ("Max. Kabellänge: 2,844 km"), or with --json one answer object
// as batch writes it. In text form a failure or a missing input goes to standard error, after
// the results written before it.

namespace cli {

// Exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1; // a failure or a missing input
inline constexpr int kExitUsage = 2;   // bad usage, with a short usage text on standard error

// Runs mbuscalc on its arguments (argv[0] is the program) with standard input and output;
// returns the exit status.
int run(int argc, char **argv);

} // namespace cli
