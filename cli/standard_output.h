#pragma once
// Standard output, written with every write checked, for all of mbuscalc's commands.
//
// A command writes its results through standardOutput() and ends with finishOutput(status):
// when a write (or closing the output) has failed, that prints
// "mbuscalc: cannot write standard output: <the system's reason>" and makes the status 1.
// A reader that closed its end of a pipe (`mbuscalc ... | head`) ends the program quietly
// through SIGPIPE, as for any Unix tool.

#include "files/output.h"

namespace cli {

files::Output &standardOutput();

// The exit status once standard output is closed: status, or kExitFailure after a failed
// write or close, reported on standard error.
int finishOutput(int status);

} // namespace cli
