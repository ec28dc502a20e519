#include "plan/plant_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "files/csv_reader.h"
#include "files/csv_writer.h"
#include "files/input.h"
#include "files/sheet.h"
#include "files/temporary_copy.h"
#include "files/utf8.h"

namespace plan {

namespace {

constexpr std::string_view kZipMagic = "PK\x03\x04";
constexpr std::string_view kOldWorkbookMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// A header line's cells under one delimiter.
std::vector<std::string> split(std::string_view record, char delimiter)
{
    files::StringInput input(record);
    files::CsvReader reader(input, delimiter);
    std::vector<std::string> cells;
    reader.next(cells);
    return cells;
}

// The header line as a message shows it: its first 60 characters, a tab as "\t", without its
// line end.
std::string shownLine(std::string_view raw)
{
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r'))
        raw.remove_suffix(1);
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters > 60) {
            shown += "...";
            break;
        }
        if (c == '\t')
            shown += "\\t";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            shown += ' ';
        else
            shown += c;
    }
    return files::repairUtf8(shown);
}

ReadProblem problemOf(ReadFault fault, std::size_t line = 0)
{
    return {fault, line, {}, 0, 0, {}, files::CellKind::Empty};
}

// Whether a compound file (the container of an .xls) holds an encrypted workbook: Excel keeps
// a workbook saved with a password as the stream "EncryptedPackage" of one. Its name stands in
// the file's directory, which the header places; looked for there, and in the start.
bool encryptedPackage(int fd, std::string_view head)
{
    static const std::string name = [] {
        std::string utf16;
        for (const char c : std::string_view("EncryptedPackage"))
            utf16 += {c, '\0'};
        return utf16;
    }();
    if (head.find(name) != std::string_view::npos)
        return true;
    if (head.size() < 0x34)
        return false;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(head[at]); };
    const unsigned shift = byte(0x1E) | byte(0x1F) << 8;
    const std::uint32_t first = byte(0x30) | byte(0x31) << 8 | byte(0x32) << 16 |
                                static_cast<std::uint32_t>(byte(0x33)) << 24;
    if (shift != 9 && shift != 12)
        return false;
    std::string directory(std::size_t{1} << shift, '\0');
    const auto offset = static_cast<off_t>((static_cast<std::uint64_t>(first) + 1) << shift);
    const ssize_t got = ::pread(fd, directory.data(), directory.size(), offset);
    return got > 0 &&
           directory.substr(0, static_cast<std::size_t>(got)).find(name) != std::string::npos;
}

// Whether the text is Excel's XML spreadsheet of 2003 (SpreadsheetML), which an XML root of its
// own namespace tells.
bool isExcelXml(std::string_view head)
{
    return head.starts_with("<?xml") &&
           head.substr(0, 4096).find("urn:schemas-microsoft-com:office:spreadsheet") !=
               std::string_view::npos;
}

bool holdsNothing(const std::vector<std::string> &cells)
{
    return std::all_of(cells.begin(), cells.end(),
                       [](const std::string &cell) { return cell.empty(); });
}

// A sheet's row as a message shows it: its cells between ';', as a CSV header would stand.
std::string joined(const std::vector<std::string> &cells)
{
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i)
        text += (i == 0 ? "" : ";") + cells[i];
    return text;
}

std::string mebibytes(std::size_t bytes)
{
    return std::to_string(bytes >> 20) + " MiB";
}

// Copies what is left of an input that cannot seek (a pipe) into a temporary file that can,
// after the bytes already read; the file's descriptor, or -1 with errno set (EFBIG where the
// input is larger than a plant file may be).
int spool(int fd, const std::string &head)
{
    int error = 0;
    {
        files::FdInput input(fd, head);
        files::TemporaryCopy copy(input, files::kMaxUnpackedBytes, files::TemporaryCopy::Unnamed);
        if (copy.complete())
            return copy.release();
        error = copy.copied().tooLarge   ? EFBIG
                : copy.writeError() != 0 ? copy.writeError()
                                         : copy.copied().readError;
    }
    // Set once the copy is closed, which may change errno.
    errno = error;
    return -1;
}

} // namespace

PlantFile::PlantFile(const std::string &name, char separator, const PlantFileOptions &options)
    : m_fd(name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC)),
      m_openError(m_fd < 0 ? errno : 0), m_separator(separator), m_options(options)
{
}

PlantFile::~PlantFile()
{
    m_sheetReader.reset();
    if (m_sheetFd >= 0)
        ::close(m_sheetFd);
    if (m_fd > STDIN_FILENO)
        ::close(m_fd);
}

char PlantFile::delimiter() const
{
    return m_reader ? m_reader->delimiter() : files::csvDelimiter(m_separator);
}

int PlantFile::readError() const
{
    if (m_readError != 0)
        return m_readError;
    return m_reader ? m_reader->error() : 0;
}

std::string PlantFile::readProblem() const
{
    if (!m_readProblem.empty())
        return m_readProblem;
    if (m_reader && m_reader->limitPassed() != files::CsvReader::Limit::None)
        return limitProblem();
    const int error = readError();
    return error != 0 ? std::strerror(error) : std::string();
}

std::string PlantFile::limitProblem() const
{
    const std::string line = "line " + std::to_string(m_reader->line());
    if (m_reader->limitPassed() == files::CsvReader::Limit::Cells)
        return line + " has more than " + std::to_string(files::kMaxCells) +
               " cells, the most a row may have";
    if (m_reader->unterminated())
        return "line " + std::to_string(m_reader->quoteLine()) +
               " opens a quote that is not closed within " + mebibytes(files::kMaxRecordBytes) +
               ", the most a row may be";
    return line + " is longer than " + mebibytes(files::kMaxRecordBytes) +
           ", the most a row may be";
}

bool PlantFile::failRead(int error, std::string problem)
{
    m_readError = error;
    m_readProblem = std::move(problem);
    m_readFault = {ReadFault::Other, 0, {}, 0, 0, m_readProblem, files::CellKind::Empty};
    return false;
}

bool PlantFile::failRead(int error, ReadProblem problem)
{
    m_readError = error;
    m_readProblem = englishText(problem);
    m_readFault = std::move(problem);
    return false;
}

bool PlantFile::failHeader(ReadProblem problem)
{
    m_problem = englishText(problem);
    m_headerFault = std::move(problem);
    return false;
}

bool PlantFile::failSheet()
{
    if (!m_sheetReader->damaged())
        return failRead(EINVAL, m_sheetReader->problem());
    return failRead(
        EINVAL,
        {ReadFault::Damaged, 0, {}, 0, 0, m_sheetReader->problem(), files::CellKind::Empty});
}

ReadProblem PlantFile::readFault() const
{
    if (!m_readProblem.empty())
        return m_readFault;
    return {ReadFault::Other, 0, {}, 0, 0, readProblem(), files::CellKind::Empty};
}

bool PlantFile::readHeader()
{
    if (m_fd < 0)
        return false;
    // The first bytes tell the format and the encoding.
    std::string head(files::kGuessBytes, '\0');
    files::FdInput first(m_fd);
    std::size_t got = 0;
    while (got < head.size()) {
        const std::size_t more = first.read(head.data() + got, head.size() - got);
        if (more == 0)
            break;
        got += more;
    }
    head.resize(got);
    if (first.error() != 0)
        return failRead(first.error(), std::string());
    const bool atEnd = got < files::kGuessBytes;
    if (head.starts_with(kZipMagic))
        return openSheet(std::move(head)) && readSheetHeader();
    if (head.starts_with(kOldWorkbookMagic)) {
        if (encryptedPackage(m_fd, head))
            return failRead(EINVAL, problemOf(ReadFault::EncryptedWorkbook));
        return failRead(EINVAL, problemOf(ReadFault::OldWorkbook));
    }
    if (files::isFlatOds(head)) {
        // The content of an .ods in one XML file, read as it comes, from a pipe too.
        m_sheetReader = std::make_unique<files::SheetReader>(
            std::make_unique<files::FlatInput>(m_fd, std::move(head)),
            files::SheetOptions{m_options.sheet, m_separator});
        m_format = PlantFormat::Ods;
        return readSheetHeader();
    }
    if (isExcelXml(head))
        return failRead(EINVAL, problemOf(ReadFault::ExcelXml));

    const files::EncodingGuess guess = m_options.encoding
                                           ? files::EncodingGuess{*m_options.encoding, 0}
                                           : files::guessEncoding(head, atEnd);
    m_encoding = guess.encoding;
    head.erase(0, files::byteOrderMark(m_encoding, head));
    // Lines ended by "\r" alone, as old Mac programs end them: where the start has no "\n".
    const bool loneCr =
        head.find('\r') != std::string::npos && head.find('\n') == std::string::npos;
    m_input = std::make_unique<files::FdInput>(m_fd, std::move(head));
    m_decoded = std::make_unique<files::DecodingInput>(*m_input, m_encoding);
    m_reader = std::make_unique<files::CsvReader>(*m_decoded, files::csvDelimiter(m_separator));
    m_reader->setLoneCrEndsLine(loneCr);
    return readCsvHeader();
}

bool PlantFile::readCsvHeader()
{
    std::vector<std::string> cells;
    std::string raw;
    char named = 0; // the separator a first line "sep=;" names, as Excel writes it
    bool first = true;
    while (m_reader->next(cells, raw)) {
        if (m_reader->blank() || holdsNothing(cells))
            continue;
        // A line ended by "\r" alone, which the header's cells are split from again.
        if (raw.ends_with('\r'))
            raw.pop_back();
        if (first) {
            first = false;
            std::string_view line = raw;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.remove_suffix(1);
            if (line.size() == 5 && line.starts_with("sep=") && line[4] != '"') {
                named = line[4];
                m_reader->setDelimiter(named);
                continue;
            }
        }
        if (!files::isUtf8(raw)) {
            ReadProblem problem = problemOf(ReadFault::HeaderBytes, m_reader->line());
            problem.what = files::encodingName(m_encoding);
            return failHeader(std::move(problem));
        }
        // The separator by which the header names the columns, where exactly one does.
        char found = 0;
        int finding = 0;
        for (const char delimiter : {';', ',', '\t'}) {
            if (std::holds_alternative<PlantColumns>(readPlantHeader(split(raw, delimiter)))) {
                found = delimiter;
                ++finding;
            }
        }
        const char delimiter = named != 0     ? named
                               : finding == 1 ? found
                                              : files::csvDelimiter(m_separator);
        m_reader->setDelimiter(delimiter);
        cells = split(raw, delimiter);
        auto header = plantHeader(cells);
        if (auto *problem = std::get_if<ReadProblem>(&header)) {
            problem->line = m_reader->line();
            if (finding == 0 && named == 0 && problem->fault == ReadFault::NoColumn) {
                problem->shown = shownLine(raw);
                problem->separators = true;
            }
            return failHeader(std::move(*problem));
        }
        m_columns = std::get<PlantColumns>(std::move(header));
        m_headerCells = std::move(cells);
        return true;
    }
    if (m_reader->error() == 0)
        failHeader(problemOf(ReadFault::NoHeader, std::max<std::size_t>(m_reader->line(), 1)));
    return false;
}

bool PlantFile::openSheet(std::string head)
{
    int fd = m_fd;
    if (::lseek(m_fd, 0, SEEK_SET) != 0) {
        // A pipe: what it holds goes into a file that can seek.
        m_sheetFd = spool(m_fd, head);
        if (m_sheetFd < 0)
            return failRead(errno, errno == EFBIG ? "a spreadsheet larger than " +
                                                        mebibytes(files::kMaxUnpackedBytes) +
                                                        ", the most a plant file may be"
                                                  : std::string());
        fd = m_sheetFd;
    }
    m_sheetReader = std::make_unique<files::SheetReader>(
        std::make_unique<files::ZipArchive>(fd), files::SheetOptions{m_options.sheet, m_separator});
    m_format =
        m_sheetReader->format() == files::SheetFormat::Ods ? PlantFormat::Ods : PlantFormat::Xlsx;
    m_sheet = m_sheetReader->sheet();
    return m_sheetReader->problem().empty() || failSheet();
}

bool PlantFile::readSheetHeader()
{
    // The header is the first row that holds something, or a row below it within the sheet's
    // first kHeaderRows that names the columns (a title above the table).
    constexpr std::size_t kHeaderRows = 20;
    files::SheetRow row;
    std::optional<ReadProblem> firstProblem;
    while (m_sheetReader->next(row)) {
        m_sheet = m_sheetReader->sheet();
        if (firstProblem && row.number > kHeaderRows)
            break;
        // The table starts where its header does: columns left of it are no part of the plant.
        std::size_t start = 0;
        while (start < row.cells.size() && row.cells[start].kind == files::CellKind::Empty)
            ++start;
        std::vector<std::string> cells;
        for (std::size_t i = start; i < row.cells.size(); ++i)
            cells.push_back(std::move(row.cells[i].text));
        auto header = plantHeader(cells);
        if (auto *columns = std::get_if<PlantColumns>(&header)) {
            m_firstColumn = start;
            m_columns = std::move(*columns);
            m_numeric = numericColumns(*m_columns);
            m_headerCells = std::move(cells);
            return true;
        }
        if (!firstProblem) {
            firstProblem = std::get<ReadProblem>(std::move(header));
            firstProblem->line = row.number;
            firstProblem->inSheet = true;
            if (firstProblem->fault == ReadFault::NoColumn)
                firstProblem->shown = shownLine(joined(cells));
        }
    }
    if (!m_sheetReader->problem().empty())
        return failSheet();
    m_sheet = m_sheetReader->sheet();
    if (!firstProblem) {
        firstProblem = problemOf(ReadFault::NoHeader);
        firstProblem->inSheet = true;
        firstProblem->what = m_sheetReader->sheet();
    }
    return failHeader(std::move(*firstProblem));
}

bool PlantFile::next(PlantSegment &segment)
{
    if (!m_columns)
        return false;
    while (m_sheetReader ? nextSheet(segment) : nextCsv(segment))
        if (!m_columns->answer || !isVerdictRow(segment))
            return true;
    return false;
}

bool PlantFile::nextCsv(PlantSegment &segment)
{
    while (m_reader->next(m_cells)) {
        // A line of separators only (an empty row as a spreadsheet saves it) is blank too.
        if (m_reader->blank() || holdsNothing(m_cells))
            continue;
        bool wellFormed = true;
        for (std::string &cell : m_cells) {
            if (!files::isUtf8(cell)) {
                wellFormed = false;
                cell = files::repairUtf8(cell);
            }
        }
        segment = readPlantRow(*m_columns, std::move(m_cells), m_reader->line());
        // The rest of the file went into one cell: the row cannot be read.
        if (m_reader->unterminated()) {
            ReadProblem problem = problemOf(ReadFault::OpenQuote, m_reader->quoteLine());
            problem.firstLine = m_reader->line();
            problem.lastLine = m_reader->endLine();
            setRowProblem(segment, std::move(problem));
        } else if (!wellFormed)
            setRowProblem(segment, {ReadFault::InvalidBytes,
                                    m_reader->line(),
                                    {},
                                    0,
                                    0,
                                    std::string(files::encodingName(m_encoding)),
                                    files::CellKind::Empty});
        return true;
    }
    return false;
}

bool PlantFile::nextSheet(PlantSegment &segment)
{
    files::SheetRow row;
    if (!m_sheetReader->next(row)) {
        if (!m_sheetReader->problem().empty())
            failSheet();
        return false;
    }
    const std::size_t first = m_firstColumn;
    const std::size_t width = m_columns->count;
    std::optional<ReadProblem> problem;
    // A cell outside the header's columns, and a cell in a number's column that holds no
    // number or text, make the row unreadable.
    for (std::size_t i = 0; i < row.cells.size() && !problem; ++i)
        if ((i < first || i >= first + width) && row.cells[i].kind != files::CellKind::Empty)
            problem = {
                ReadFault::CellOutside, row.number, files::cellName(i, row.number), 0, width, {},
                files::CellKind::Empty};
    // A formula never computed has lost its text wherever it stands in the table.
    for (std::size_t i = first; i < row.cells.size() && i < first + width && !problem; ++i)
        if (row.cells[i].kind == files::CellKind::Uncomputed)
            problem = {
                ReadFault::Uncomputed,      row.number, files::cellName(i, row.number), 0, 0, {},
                files::CellKind::Uncomputed};
    for (const std::size_t column : m_numeric) {
        if (problem || first + column >= row.cells.size())
            continue;
        const files::CellKind kind = row.cells[first + column].kind;
        if (kind == files::CellKind::Date || kind == files::CellKind::Time ||
            kind == files::CellKind::Boolean || kind == files::CellKind::Error)
            problem = {ReadFault::CellKind,
                       row.number,
                       files::cellName(first + column, row.number),
                       0,
                       0,
                       {},
                       kind};
    }
    std::vector<std::string> cells(width);
    for (std::size_t i = first; i < row.cells.size() && i < first + width; ++i)
        cells[i - first] = std::move(row.cells[i].text);
    segment = readPlantRow(*m_columns, std::move(cells), row.number);
    segment.rowError.clear();
    segment.rowProblem.reset();
    if (problem)
        setRowProblem(segment, std::move(*problem));
    return true;
}

} // namespace plan
