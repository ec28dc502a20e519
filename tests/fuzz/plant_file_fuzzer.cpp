// The plant reader on any file: CSV in every encoding and with every separator, and whatever a
// file that starts like a zip archive holds. The input's first byte chooses the options (its
// low two bits an encoding given or none, the next the decimal separator ',' or '.'); the rest
// is the file.
//   - readHeader, next, readError and readProblem never crash, and a failure has its reason;
//   - the header's cells and every segment's texts are valid UTF-8, whatever the bytes were;
//   - rows come in the file's order, and a CSV file has no more rows than line ends plus one;
//   - a row's problem, as a value, is worded as its error reads.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "files/utf8.h"
#include "plan/plant_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// One file for every input, written anew each time.
const std::string &fileName()
{
    static const std::string name = [] {
        char pattern[] = "/tmp/fuzz-plant-XXXXXX";
        const int fd = ::mkstemp(pattern);
        ::close(fd);
        return std::string(pattern);
    }();
    return name;
}

void requireUtf8(std::string_view text, std::string_view what)
{
    fuzz::require(files::isUtf8(text), "a plant's texts are UTF-8", what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::optional<files::Encoding> encodings[] = {std::nullopt, files::Encoding::Utf8,
                                                        files::Encoding::Utf16Le,
                                                        files::Encoding::Windows1252};
    const std::optional<files::Encoding> encoding = encodings[data[0] & 3];
    const char separator = (data[0] & 4) != 0 ? '.' : ',';
    const std::string_view bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    {
        const int fd = ::open(fileName().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        fuzz::require(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) ==
                                     static_cast<ssize_t>(bytes.size()),
                      "the input is written");
        ::close(fd);
    }

    plan::PlantFile file(fileName(), separator, {encoding, {}});
    if (!file.readHeader()) {
        fuzz::require(!file.problem().empty() || !file.readProblem().empty(),
                      "a file without a header says why");
        requireUtf8(file.problem(), "the problem");
        return 0;
    }
    for (const std::string &cell : file.headerCells())
        requireUtf8(cell, "a header cell");
    std::size_t lineEnds = 0;
    for (const char c : bytes)
        // A UTF-16 line end holds a zero byte; a lone "\r" ends lines where no "\n" does.
        lineEnds += c == '\n' || c == '\r' || c == '\0' ? 1 : 0;
    std::size_t rows = 0;
    std::size_t lastLine = 0;
    plan::PlantSegment segment;
    while (file.next(segment)) {
        ++rows;
        fuzz::require(segment.line > lastLine, "rows come in the file's order");
        lastLine = segment.line;
        for (const std::string *text :
             {&segment.name, &segment.cable, &segment.remarks, &segment.resistance,
              &segment.capacitance, &segment.meters, &segment.length, &segment.rowError})
            requireUtf8(*text, "a segment's text");
        for (const std::string &cell : segment.passed)
            requireUtf8(cell, "a passed-through cell");
        fuzz::require(!segment.rowProblem ||
                          plan::englishText(*segment.rowProblem) == segment.rowError,
                      "a row's problem is its error's text");
        if (segment.rowProblem)
            requireUtf8(plan::germanText(*segment.rowProblem), "a row's problem in German");
    }
    if (file.format() == plan::PlantFormat::Csv)
        fuzz::require(rows <= lineEnds + 1, "a CSV file has a row a line at most");
    if (file.readError() != 0)
        fuzz::require(!file.readProblem().empty(), "a failure says why");
    return 0;
}
