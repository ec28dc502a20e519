#include "files/sheet.h"

#include <charconv>

#include "files/xml_parser.h"

namespace files {

namespace {

const std::string kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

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
    }
    return "nothing";
}

std::string columnName(std::size_t column)
{
    std::string name;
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
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text[point] = separator;
    return text;
}

std::string_view sheetFormatName(SheetFormat format)
{
    return format == SheetFormat::Ods ? "ods" : "xlsx";
}

bool SheetSource::next(SheetRow &row)
{
    while (m_rows.empty())
        if (!m_failure.empty() || !more())
            return false;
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
    if (repeat > 0)
        m_rows.emplace_back(std::move(row), repeat);
}

bool SheetSource::parseBlock(ZipArchive &archive, XmlParser &parser, bool &done)
{
    char block[1 << 16];
    const std::size_t got = archive.readBlock(block, sizeof block);
    if (got == 0 && !archive.problem().empty()) {
        fail(archive.problem());
        return false;
    }
    done = got == 0;
    if (!parser.feed(std::string_view(block, got), done)) {
        done = true;
        fail(parser.problem());
    }
    return m_failure.empty();
}

void SheetSource::fail(std::string problem)
{
    if (m_failure.empty())
        m_failure = std::move(problem);
}

SheetReader::SheetReader(std::unique_ptr<ZipArchive> archive, const SheetOptions &options)
    : m_archive(std::move(archive))
{
    if (!m_archive->problem().empty())
        return;
    std::string mimeType;
    if (m_archive->has("mimetype") && m_archive->readPart("mimetype", mimeType, 256) &&
        mimeType == kOdsMimeType) {
        m_format = SheetFormat::Ods;
        m_source = odsSource(*m_archive, options);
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
    if (!m_problem.empty() || !m_source)
        return !m_problem.empty() ? m_problem : m_archive->problem();
    if (!m_source->problem().empty())
        return m_source->problem();
    return m_archive->problem();
}

} // namespace files
