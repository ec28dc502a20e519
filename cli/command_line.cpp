/*
 * Dispatches the mbuscalc command line. run drops the program name and answers --help, -h and
 * --version itself. Otherwise it looks up the named command in the table commands() returns,
 * parses the remaining words against that command's options, and then either prints the command's
 * help or passes the parsed arguments to its run function. Both help texts are built from each
 * Command's synopsis, summary, help and options. Errors go to standard error through usageError,
 * failure and printMessage, and the first two return the exit status the caller passes on.
 */
#include "cli/command_line.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/exit_status.h"
#include "cli/standard_output.h"
#include "generated/version.h"
#include "platform/decimal_separator.h"

namespace cli {

namespace {

// fwrite sends the exact bytes, so a text holding NUL or '%' is written unchanged, as it would not
// be through a format string.
void print(std::FILE *stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// "Usage: mbuscalc <synopsis>", each further form of the command on a line of its own, the
// lines that go on with one indented to match.
std::string usageLines(const Command &command, bool first)
{
    std::string lines;
    std::string_view synopsis = command.synopsis;
    bool firstLine = true;
    while (!synopsis.empty()) {
        const std::size_t end = synopsis.find('\n');
        // A line that starts with a space goes on with the usage above it.
        const bool goesOn = synopsis.starts_with(' ');
        // Every prefix is 16 characters, so continuation lines align under the text after "Usage:
        // mbuscalc ". Only the first line of the first command gets "Usage:". A synopsis line that
        // already starts with spaces, as the second line of diagram's does, gets 16 more in front
        // of them.
        lines += goesOn               ? "                "
                 : first && firstLine ? "Usage: mbuscalc "
                                      : "       mbuscalc ";
        lines += synopsis.substr(0, end);
        lines += '\n';
        // With no newline left, end is npos and the whole rest is dropped, which ends the loop.
        // Otherwise the newline itself is skipped, so a synopsis ending in '\n' yields no empty
        // extra line.
        synopsis.remove_prefix(end == std::string_view::npos ? synopsis.size() : end + 1);
        firstLine = false;
    }
    return lines;
}

int printHelp()
{
    std::string text;
    // Only the first command's first line carries "Usage:", so the forms of all commands read as
    // one block.
    bool first = true;
    for (const Command *command : commands()) {
        text += usageLines(*command, first);
        first = false;
    }
    text += "\nRuns the two computations of mbusplan for scripts.\n";
    for (const Command *command : commands()) {
        std::string name(command->name);
        // resize pads or cuts the name to 8 characters so every summary starts in one column;
        // "diagram" gets one trailing space.
        name.resize(8, ' ');
        text += "  " + name + std::string(command->summary) + '\n';
    }
    text += "R is the cable's resistance in Ohm/km, C its capacitance in nF/km. Each text is read\n"
            "exactly as a field of the window holds it; the decimal separator is the locale's\n"
            "(LC_ALL, LC_NUMERIC, LANG) unless --decimal-separator names one.\n"
            "'mbuscalc COMMAND --help' tells more of each command; 'mbuscalc --version' names\n"
            "the version.\n"
            "\n"
            "Exit status: 0 done, 1 a failure, a missing input or output that failed, 2 bad "
            "usage.\n";
    standardOutput().write(text);
    return finishOutput(kExitDone);
}

// "Options:" and a line or more an option: its name and value, then what it does.
std::string optionLines(const Command &command)
{
    // The help starts at column 25 when the option and its value fit in 23 characters, as "
    // --master-ul=N" (15) does, padded with 10 spaces. A longer one puts the help on the next
    // line, indented to that column.
    constexpr std::size_t kHelpColumn = 25;
    std::string lines = "\nOptions:\n";
    for (const Option &option : command.options) {
        std::string line = "  --" + std::string(option.name);
        if (!option.valueName.empty())
            line += '=' + std::string(option.valueName);
        line += line.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - line.size(), ' ')
                                               : '\n' + std::string(kHelpColumn, ' ');
        // Each newline inside an option's help is followed by 25 spaces, so the help's later lines
        // align with its first.
        for (const char c : option.help) {
            line += c;
            if (c == '\n')
                line.append(kHelpColumn, ' ');
        }
        lines += line + '\n';
    }
    return lines;
}

int printCommandHelp(const Command &command)
{
    standardOutput().write(usageLines(command, true) + '\n' + std::string(command.help) +
                           optionLines(command));
    return finishOutput(kExitDone);
}

// One printable ASCII character that cannot be mistaken for a part of a number: a digit, a sign
// or an exponent letter as separator would make results such as "25844" ambiguous.
bool isUsableSeparator(char c)
{
    // This test also refuses bytes of 0x80 and up whether char is signed (they are negative,
    // caught by <= ' ') or unsigned (caught by >= 0x7F). A multibyte UTF-8 separator is therefore
    // refused.
    if (c <= ' ' || c >= 0x7F)
        return false;
    return !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'E' && c != 'e';
}

} // namespace

std::span<const Command *const> commands()
{
    // The array's order is the order of the usage lines and summaries in the general help.
    static const std::array<const Command *, 10> all{
        &kLengthCommand, &kCountCommand, &kBatchCommand,   &kSweepCommand,  &kChartCommand,
        &kReportCommand, &kPlanCommand,  &kDiagramCommand, &kCablesCommand, &kMastersCommand};
    return all;
}

int usageError(std::string_view what)
{
    print(stderr,
          "mbuscalc: " + std::string(what) + "\nTry 'mbuscalc --help' for more information.\n");
    return kExitUsage;
}

int failure(std::string_view what)
{
    print(stderr, "mbuscalc: " + std::string(what) + '\n');
    return kExitFailure;
}

void printMessage(std::string_view message)
{
    print(stderr, std::string(message) + '\n');
}

// Without --decimal-separator the locale's separator is used. A given value must be exactly one
// usable character: "," passes, ",," and an empty value do not. On nullopt the usage error has
// already been printed, so callers only return kExitUsage.
std::optional<char> decimalSeparator(const Arguments &arguments)
{
    const std::string *value = arguments.value(kSeparatorOption.name);
    if (value == nullptr)
        return platform::readDecimalSeparator();
    if (value->size() != 1 || !isUsableSeparator((*value)[0])) {
        usageError("--decimal-separator takes one ASCII character other than a digit, a sign, "
                   "'E', 'e', a space or a control character");
        return std::nullopt;
    }
    return (*value)[0];
}

int run(int argc, char **argv)
{
    // argv[0] is skipped when present; with argc 0 the list is empty and "no command given"
    // follows.
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (words.empty())
        return usageError("no command given");
    const std::string &name = words.front();
    // Only the first word is checked for these, so "mbuscalc length --version" goes to the
    // command's own option parser.
    if (name == "-h" || name == "--help")
        return printHelp();
    if (name == "--version") {
        standardOutput().write("mbuscalc " + std::string(mbusplan::kVersion) + '\n');
        return finishOutput(kExitDone);
    }

    const Command *command = nullptr;
    // The loop does not stop at a match, so if two commands shared a name the last one would be
    // chosen.
    for (const Command *candidate : commands())
        if (candidate->name == name)
            command = candidate;
    if (command == nullptr) {
        if (name.starts_with('-'))
            return usageError("unknown option '" + name + "'");
        return usageError("unknown command '" + name + "'");
    }
    const std::span<const std::string> rest(words.begin() + 1, words.end());
    const auto parsed = Arguments::parse(rest, command->options);
    if (const auto *error = std::get_if<std::string>(&parsed))
        return usageError(*error);
    const Arguments &arguments = std::get<Arguments>(parsed);
    // Help is checked only after a successful parse, so "COMMAND --help" together with a bad
    // option reports the option instead.
    if (arguments.help())
        return printCommandHelp(*command);
    return command->run(arguments);
}

} // namespace cli
