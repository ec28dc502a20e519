#include "cli/text_output.h"

namespace cli {

void appendResultLines(const plan::PageAnswer &answer, std::string &out)
{
    for (std::size_t i = 0; i < answer.written(); ++i) {
        const bus::ResultField &result = answer.page().results[i];
        out += result.label;
        // Labels such as "300 Bits/s" stand beside their field in the window; here the colon
        // keeps label and value apart.
        if (out.back() != ':')
            out += ':';
        out += ' ';
        out += answer.text(i);
        if (!result.unit.empty()) {
            out += ' ';
            out += result.unit;
        }
        out += '\n';
    }
}

} // namespace cli
