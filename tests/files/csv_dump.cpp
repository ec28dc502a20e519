// The CSV reading of the plant reader, as a process for a second, independent reading to hold
// it against (csv_differential_test.py): each file named is decoded from its encoding and read
// record by record; its records go out as one line of JSON, a blank line as [], every cell's
// ill-formed text replaced by U+FFFD.
//   csv_dump DELIMITER ENCODING FILE...     (DELIMITER "tab" for a tab)

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "files/csv_reader.h"
#include "files/text_encoding.h"
#include "files/utf8.h"

namespace {

void appendJson(std::string &out, const std::string &text)
{
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const std::string delimiter = argv[1];
    const auto encoding = files::encodingNamed(argv[2]);
    if (!encoding)
        return 2;
    for (int i = 3; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 1;
        files::FdInput input(fd);
        files::DecodingInput decoded(input, *encoding);
        files::CsvReader reader(decoded, delimiter == "tab" ? '\t' : delimiter[0]);
        std::string out = "[";
        std::vector<std::string> cells;
        while (reader.next(cells)) {
            out += out.size() > 1 ? ",[" : "[";
            if (!reader.blank()) {
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    if (c > 0)
                        out += ',';
                    appendJson(out, files::repairUtf8(cells[c]));
                }
            }
            out += ']';
        }
        out += "]\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        ::close(fd);
    }
    return 0;
}
