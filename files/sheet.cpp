/*
 * Shared helpers for both spreadsheet readers, and the machinery behind them. SheetSource queues
 * parsed rows with their repeat counts; next() hands them out one at a time and calls the format's
 * more() to parse on when the queue is empty. parseBlock unpacks the part 64 KiB at a time and
 * feeds the parser 1 KiB slices, so one call queues little. FlatInput reads a .fods from a
 * descriptor within the unpacked-size limit. SheetReader chooses the format from the archive's
 * parts and owns the input together with its source.
 */
#include "files/sheet.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "files/xml_parser.h"

namespace files {

namespace {

const std::string kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

// The XML parsed at a time: a row of it queues at most 1 MiB of text a row, so a slice's rows
// stay within some tens of MiB.
constexpr std::size_t kParseSlice = 1 << 10;

} // namespace

std::string_view cellKindName(CellKind kind)
{
    switch (kind) {
    case CellKind::Empty:
        return "nothing";
    case CellKind::Text:
        return "a text";
    case CellKind::Number:
        return "a number";
    case CellKind::Date:
        return "a date";
    case CellKind::Time:
        return "a time";
    case CellKind::Boolean:
        return "a boolean";
    case CellKind::Error:
        return "an error";
    case CellKind::Uncomputed:
        return "a formula that the program which wrote the file never computed";
    }
    return "nothing";
}

std::string columnName(std::size_t column)
{
    std::string name;
    // Bijective base 26, from the last letter backwards. Column 27 starts with n = 28, giving 'B',
    // then n = 1, giving 'A': "AB".
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

std::string cellName(std::size_t column, std::size_t row)
{
    return columnName(column) + std::to_string(row);
}

std::string numberText(double value, char separator)
{
    // Fixed notation at its shortest round trip: 1e308 takes 309 digits.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    // Only the first '.' is replaced; fixed notation has no other.
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text[point] = separator;
    return text;
}

std::optional<double> savedNumber(std::string_view value)
{
    double number = 0;
    const auto parsed = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole text must be consumed: "0.5x" and "" give nullopt, and so does "+1", since
    // from_chars takes no leading '+'.
    if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size())
        return std::nullopt;
    return number;
}

std::string noNumber(std::size_t column, std::size_t row, std::string_view value)
{
    std::size_t end = std::min<std::size_t>(value.size(), 40);
    // The cut steps back over UTF-8 continuation bytes. If byte 40 continues a character that
    // begins at byte 39, the text is cut after 39 bytes.
    while (end > 0 && end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80)
        --end; // not within a character
    return "cell " + cellName(column, row) + " holds the number '" +
           std::string(value.substr(0, end)) + "', which is none";
}

std::string_view sheetFormatName(SheetFormat format)
{
    return format == SheetFormat::Ods ? "ods" : "xlsx";
}

bool SheetSource::next(SheetRow &row)
{
    // Rows queued before a failure are read; the failure after them.
    while (m_rows.empty())
        if (!m_failure.empty() || (!more() && m_rows.empty()))
            return false;
    // A repeated row is copied out, and the queued row's number is raised by one each time, so the
    // copies are numbered in order. The last copy is moved rather than copied.
    auto &[front, repeat] = m_rows.front();
    if (--repeat == 0) {
        row = std::move(front);
        m_rows.pop_front();
    } else {
        row = front;
        ++front.number;
    }
    return true;
}

void SheetSource::add(SheetRow &&row, std::size_t repeat)
{
    if (repeat == 0)
        return;
    std::size_t text = 0;
    for (const SheetCell &cell : row.cells)
        text += cell.text.size();
    // Counted as handed out: a row saved once for many costs its text each time.
    if (text > 0 && repeat > (kMaxSheetText - m_text) / text) {
        const std::size_t fitting = (kMaxSheetText - m_text) / text;
        const std::size_t number = row.number + fitting;
        if (fitting > 0)
            m_rows.emplace_back(std::move(row), fitting);
        // The count is set to the limit, so any later row with text finds no room either.
        m_text = kMaxSheetText;
        fail("row " + std::to_string(number) + " brings the sheet's text past " +
             std::to_string(kMaxSheetText >> 20) + " MiB, the most a sheet may hold");
        return;
    }
    m_text += text * repeat;
    m_rows.emplace_back(std::move(row), repeat);
}

bool SheetSource::parseBlock(PartInput &archive, XmlParser &parser, bool &done)
{
    // The part is unpacked in large blocks and parsed in small slices, each call until rows are
    // queued: what one slice can queue stays small, whatever its cells repeat.
    if (m_blockAt == m_block.size()) {
        // A new block is unpacked only once the previous one is used up. A read of 0 means the end
        // of the part, or a problem, which problem() tells apart.
        m_block.resize(1 << 16);
        const std::size_t got = archive.readBlock(m_block.data(), m_block.size());
        m_block.resize(got);
        m_blockAt = 0;
        if (got == 0 && !archive.problem().empty()) {
            fail(archive.problem());
            return false;
        }
        if (got == 0) {
            done = true;
            // At the part's end the parser is fed once more, with no bytes and true; any problem
            // it reports is kept.
            if (!parser.feed({}, true))
                fail(parser.problem());
            return m_failure.empty();
        }
    }
    const std::size_t slice = std::min(kParseSlice, m_block.size() - m_blockAt);
    const bool fed = parser.feed(std::string_view(m_block).substr(m_blockAt, slice), false);
    m_blockAt += slice;
    if (!fed) {
        done = true;
        fail(parser.problem());
    }
    return m_failure.empty();
}

void SheetSource::fail(std::string problem)
{
    // Later problems are dropped: messages name the first cause.
    if (m_failure.empty())
        m_failure = std::move(problem);
}

FlatInput::FlatInput(int fd, std::string head)
    : m_input(std::make_unique<FdInput>(fd, std::move(head)))
{
}

FlatInput::~FlatInput() = default;

std::size_t FlatInput::readBlock(char *data, std::size_t size)
{
    if (!m_problem.empty())
        return 0;
    const std::size_t got = m_input->read(data, size);
    // 0 with an error keeps strerror as the problem; 0 without one is the end of the file.
    if (got == 0 && m_input->error() != 0)
        m_problem = std::strerror(m_input->error());
    m_read += got;
    // Bytes are counted before the limit is checked, so the block that crosses it is refused
    // whole, and every later read returns 0.
    if (m_read > kMaxUnpackedBytes) {
        m_problem = "a flat spreadsheet larger than " + std::to_string(kMaxUnpackedBytes >> 20) +
                    " MiB, the most a plant file's parts may unpack to";
        return 0;
    }
    return got;
}

bool isFlatOds(std::string_view head)
{
    std::string_view start = head;
    if (start.starts_with("\xEF\xBB\xBF"))
        start.remove_prefix(3);
    // Only the head is tested: an XML declaration after any UTF-8 byte order mark, a ":document"
    // under any prefix, and the .ods MIME type anywhere in it.
    return start.starts_with("<?xml") && start.find(":document") != std::string_view::npos &&
           start.find(kOdsMimeType) != std::string_view::npos;
}

SheetReader::SheetReader(std::unique_ptr<FlatInput> flat, const SheetOptions &options)
    : m_flat(std::move(flat)), m_format(SheetFormat::Ods)
{
    m_source = odsSource(*m_flat, "its XML", options);
}

SheetReader::SheetReader(std::unique_ptr<ZipArchive> archive, const SheetOptions &options)
    : m_archive(std::move(archive))
{
    // With no source, problem() returns the archive's own problem.
    if (!m_archive->problem().empty())
        return;
    std::string mimeType;
    std::string manifest;
    if (m_archive->has("mimetype") && m_archive->readPart("mimetype", mimeType, 256) &&
        mimeType == kOdsMimeType) {
        m_format = SheetFormat::Ods;
        // A spreadsheet saved with a password keeps its parts encrypted, as its manifest says.
        if (m_archive->has("META-INF/manifest.xml") &&
            m_archive->readPart("META-INF/manifest.xml", manifest, 16 << 20) &&
            manifest.find("encryption-data") != std::string::npos) {
            m_problem = "an encrypted spreadsheet, which is not read: save it without a password";
            return;
        }
        // If content.xml cannot be opened, no source is made, and problem() reports the archive's
        // problem.
        if (m_archive->open("content.xml"))
            m_source = odsSource(*m_archive, "content.xml", options);
    } else if (m_archive->has("xl/workbook.xml") || m_archive->has("_rels/.rels")) {
        m_format = SheetFormat::Xlsx;
        m_source = xlsxSource(*m_archive, options);
    } else if (m_archive->problem().empty()) {
        m_problem = "a zip archive, but neither an .xlsx nor an .ods spreadsheet";
    }
}

SheetReader::~SheetReader() = default;

const std::string &SheetReader::sheet() const
{
    static const std::string none;
    return m_source ? m_source->sheet() : none;
}

bool SheetReader::next(SheetRow &row)
{
    return m_source && m_source->next(row);
}

const std::string &SheetReader::problem() const
{
    // m_archive and m_flat are set by different constructors; whichever this reader holds is its
    // input.
    const PartInput &input = m_archive ? static_cast<const PartInput &>(*m_archive) : *m_flat;
    // Problems are taken in order: the reader's own, then the input's where there is no source,
    // then the source's, then the input's.
    if (!m_problem.empty() || !m_source)
        return !m_problem.empty() ? m_problem : input.problem();
    if (!m_source->problem().empty())
        return m_source->problem();
    return input.problem();
}

bool SheetReader::damaged() const
{
    // Damage counts only when the problem that problem() reports is the archive's own.
    return m_problem.empty() && m_archive && m_archive->damaged() &&
           problem() == m_archive->problem();
}

} // namespace files
