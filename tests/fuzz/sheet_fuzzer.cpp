// The .xlsx and .ods readers on any archive, and on any XML in the place of a sheet. An input
// that starts with "PK" is the archive itself; any other is the XML of the sheet's part (for
// .xlsx, what follows a zero byte is the shared strings' part), put into an archive of the
// format's other parts. Built twice, as fuzz_xlsx and fuzz_ods (MBUS_FUZZ_ODS).
//   - reading never crashes, and stops with a problem or at the sheet's end;
//   - rows come in the sheet's order, within its last row and column, each with at most
//     1 MiB of text and all together (a repeated row counted each time) with at most 256 MiB,
//     all of it valid UTF-8;
//   - a number cell's text is the shortest decimal of its double, with the separator.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "files/sheet.h"
#include "files/utf8.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/zip_maker.h"

namespace {

const std::string &fileName()
{
    static const std::string name = [] {
        char pattern[] = "/tmp/fuzz-sheet-XXXXXX";
        const int fd = ::mkstemp(pattern);
        ::close(fd);
        return std::string(pattern);
    }();
    return name;
}

bool writeArchive(std::string_view bytes)
{
    ::unlink(fileName().c_str());
    if (bytes.starts_with("PK")) {
        const int fd = ::open(fileName().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) ==
                                            static_cast<ssize_t>(bytes.size());
        ::close(fd);
        return written;
    }
#ifdef MBUS_FUZZ_ODS
    return testing_support::writeZip(fileName(), testing_support::odsParts(std::string(bytes)));
#else
    const std::size_t zero = bytes.find('\0');
    auto parts = testing_support::xlsxParts(
        "", std::string(bytes.substr(zero == bytes.npos ? bytes.size() : zero + 1)));
    parts[3].bytes = std::string(bytes.substr(0, zero));
    parts[4].bytes = "<sst>" + parts[4].bytes + "</sst>";
    return testing_support::writeZip(fileName(), parts);
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (!writeArchive(bytes))
        return 0;
    const int fd = ::open(fileName().c_str(), O_RDONLY | O_CLOEXEC);
    fuzz::require(fd >= 0, "the archive is there");
    {
        files::SheetReader reader(std::make_unique<files::ZipArchive>(fd), {{}, ','});
        files::SheetRow row;
        std::vector<files::SheetCell> previous; // a repeated row's cells are checked once
        std::size_t last = 0;
        std::size_t sheetText = 0;
        while (reader.next(row)) {
            fuzz::require(row.number > last && row.number <= files::kMaxSheetRows,
                          "rows come in order within the sheet", std::to_string(row.number));
            last = row.number;
            fuzz::require(row.cells.size() <= files::kMaxSheetColumns, "within the last column");
            std::size_t text = 0;
            for (const files::SheetCell &cell : row.cells)
                text += cell.text.size();
            const bool repeated =
                std::equal(row.cells.begin(), row.cells.end(), previous.begin(), previous.end(),
                           [](const files::SheetCell &a, const files::SheetCell &b) {
                               return a.kind == b.kind && a.text == b.text;
                           });
            for (const files::SheetCell &cell : row.cells) {
                if (repeated)
                    break;
                fuzz::require(files::isUtf8(cell.text), "a cell's text is UTF-8",
                              fuzz::printable(cell.text));
                if (cell.kind == files::CellKind::Number) {
                    std::string point = cell.text;
                    if (const std::size_t comma = point.find(','); comma != point.npos)
                        point[comma] = '.';
                    double value = 0;
                    const auto parsed =
                        std::from_chars(point.data(), point.data() + point.size(), value);
                    fuzz::require(
                        parsed.ec == std::errc() && files::numberText(value, ',') == cell.text,
                        "a number's text is its shortest decimal", fuzz::printable(cell.text));
                }
            }
            if (!repeated)
                previous = row.cells;
            fuzz::require(text <= files::kMaxRecordBytes, "a row holds at most 1 MiB of text");
            sheetText += text;
            fuzz::require(sheetText <= files::kMaxSheetText, "a sheet holds at most 256 MiB");
        }
        fuzz::require(files::isUtf8(reader.problem()), "a problem is UTF-8");
    }
    ::close(fd);
    return 0;
}
