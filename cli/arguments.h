#pragma once
// The arguments of one mbuscalc command: its options and its texts.
//
// Options are long ("--json", "--output FILE" or "--output=FILE") and may stand anywhere
// among the texts; "-h" is "--help". "--" ends the options, so that a text may start with '-'
// ("-" alone is a text too). Arguments are bytes and stay bytes: a text reaches the core, and
// a file name the file system, exactly as given.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cli {

// One option a command takes.
struct Option {
    std::string_view name;      // without its dashes: "decimal-separator"
    std::string_view valueName; // "C" where the option takes a value; empty for a flag
    // What the command's help says of it; a line break goes on in the help's second column.
    std::string_view help = {};
};

class Arguments {
public:
    // The arguments after the command's name against the command's options, or the usage
    // error that stops them ("unknown option '--x'", "--output needs a value").
    //   parse({"75", "--json", "--", "-5"}, {{"json", ""}})  ->  texts 75, -5; json set
    //   parse({"-5"}, {})  ->  "unknown option '-5' (a text that starts with '-' goes after '--')"
    static std::variant<Arguments, std::string> parse(std::span<const std::string> arguments,
                                                      std::span<const Option> options);

    bool help() const { return m_help; }
    bool has(std::string_view option) const { return value(option) != nullptr; }
    // The value given last for the option (empty for a flag), or nullptr where it was not given.
    const std::string *value(std::string_view option) const;
    const std::vector<std::string> &texts() const { return m_texts; }

private:
    bool m_help = false;
    std::vector<std::pair<std::string, std::string>> m_options; // in the order given
    std::vector<std::string> m_texts;
};

} // namespace cli
