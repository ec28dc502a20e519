/*
 * Splits a command's arguments into options and texts in one pass. Options are later looked up by
 * name, with the last one given winning.
 */
#include "cli/arguments.h"

namespace cli {

std::variant<Arguments, std::string> Arguments::parse(std::span<const std::string> arguments,
                                                      std::span<const Option> options)
{
    Arguments parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // Everything after "--" is a text, even "-h" or another "--".
        if (argument == "--") {
            parsed.m_texts.insert(parsed.m_texts.end(), arguments.begin() + std::ptrdiff_t(i) + 1,
                                  arguments.end());
            break;
        }
        // Help is noted and parsing goes on, so a later usage error is still returned.
        if (argument == "-h" || argument == "--help") {
            parsed.m_help = true;
            continue;
        }
        // An empty argument and "-" alone are texts too.
        if (argument.size() < 2 || argument[0] != '-') {
            parsed.m_texts.push_back(argument);
            continue;
        }
        // Any other single-dash argument, such as "-5", is an error rather than a text.
        if (argument[1] != '-')
            return "unknown option '" + argument +
                   "' (a text that starts with '-' goes after '--')";

        const std::size_t equals = argument.find('=');
        // For "--output=FILE", equals is 8, so the name is the 6 bytes from position 2, "output".
        // Without '=', the name is everything after the dashes.
        const std::string name =
            argument.substr(2, equals == std::string::npos ? equals : equals - 2);
        const Option *known = nullptr;
        for (const Option &option : options)
            if (option.name == name)
                known = &option;
        if (known == nullptr)
            return "unknown option '--" + name + "'";
        std::string value;
        if (known->valueName.empty()) {
            if (equals != std::string::npos)
                return "--" + name + " takes no value";
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value whatever it holds, even "--" or "--json",
            // and is then skipped.
            value = arguments[++i];
        } else {
            return "--" + name + " needs a value";
        }
        // Each occurrence is kept, so repeated options pile up and value() reports the last.
        parsed.m_options.emplace_back(name, std::move(value));
    }
    return parsed;
}

const std::string *Arguments::value(std::string_view option) const
{
    // The loop runs to the end rather than stopping at the first match, so the last occurrence
    // given wins.
    const std::string *found = nullptr;
    for (const auto &[name, value] : m_options)
        if (name == option)
            found = &value;
    return found;
}

} // namespace cli
