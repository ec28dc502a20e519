#pragma once
// The command line of mbuscalc: `mbuscalc COMMAND [OPTIONS] TEXTS...`, one function per
// command (cli/command.h), `mbuscalc --help` and `mbuscalc COMMAND --help`.
//
// The texts reach the computation byte for byte as given (empty texts and spaces included;
// "--" lets a text start with "-"). A usage error prints one line "mbuscalc: <what is wrong>"
// and where to find help, and exits 2; the computations' own messages are the window's texts.

namespace cli {

// Runs mbuscalc on its arguments (argv[0] is the program) with standard input and output;
// returns the exit status (cli/exit_status.h).
int run(int argc, char **argv);

} // namespace cli
