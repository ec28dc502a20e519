#pragma once
// What every mbuscalc command is made of: its name, its synopsis and help, the options it
// takes and the function that runs it; and the helpers the commands share.

#include <optional>
#include <span>
#include <string_view>

#include "cli/arguments.h"

namespace cli {

struct Command {
    std::string_view name;     // "length"
    std::string_view synopsis; // its usage after "mbuscalc ", one line or more
    std::string_view summary;  // one line for `mbuscalc --help`
    std::string_view help;     // what `mbuscalc <name> --help` prints after the synopsis,
                               // before the list of its options
    std::span<const Option> options;
    int (*run)(const Arguments &arguments); // the exit status
};

// Every command, in the order the help lists them.
std::span<const Command *const> commands();

// The commands of each group, defined beside their functions.
extern const Command kLengthCommand, kCountCommand, kBatchCommand;
extern const Command kSweepCommand, kChartCommand, kReportCommand, kPlanCommand, kCablesCommand,
    kMastersCommand;
extern const Command kDiagramCommand;

// The option every command that reads numbers takes.
inline constexpr Option kSeparatorOption{"decimal-separator", "C",
                                         "the decimal separator (default: the locale's, or '.')"};

// Prints "mbuscalc: <what>" and where to find help on standard error; returns kExitUsage.
int usageError(std::string_view what);

// Prints "mbuscalc: <what>" on standard error; returns kExitFailure.
int failure(std::string_view what);

// Prints a computation's own message (a text of the window, with no prefix) on standard error.
void printMessage(std::string_view message);

// The decimal separator: --decimal-separator where given (one printable ASCII character that
// is no digit, sign, 'E' or 'e'), otherwise the locale's. nullopt, after a usage error has been
// printed, where the option's value is not such a character.
std::optional<char> decimalSeparator(const Arguments &arguments);

} // namespace cli
