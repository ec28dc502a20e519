#pragma once
// Reading the rows of one sheet of a spreadsheet saved as .xlsx (Office Open XML) or .ods
// (OpenDocument), as the plant reader takes them: each row's cells from column A, each cell with
// its kind and its text.
//
//   text     the characters typed (rich text as its plain characters; in .ods, paragraphs
//            joined by "\n")
//   number   the binary double as the shortest decimal that reads back to it, with the decimal
//            separator in force: 0.5 -> "0,5" under ','; percentages and currencies alike
//   date     "2024-03-01", with a time "2024-03-01 12:30:00"
//   time     "12:30:00" (hours past 24 where it lasts longer)
//   boolean  "TRUE" or "FALSE"
//   error    the error's text, "#DIV/0!"
// A formula cell is read by the value saved with it; one saved without a value (by a program
// that writes formulas and never computes them) is "uncomputed", its text empty. Cells are
// named A1-style in messages.
//
// Within limits that keep a hostile file from costing more than a real plant: the archive's
// (files/zip_archive.h), the XML's (files/xml_parser.h), at most kMaxSheetRows rows and
// kMaxSheetColumns columns holding something, at most kMaxRecordBytes of text a row
// (files/csv_reader.h) and kMaxSheetText in all. Passing one stops the reading with a problem
// that names it; the rows before it are read.
//
//   files::SheetReader reader(std::make_unique<files::ZipArchive>(fd), {"Anlage", ','});
//   if (!reader.problem().empty()) ...   "no sheet 'Anlage' (its sheets: Tabelle1, Tabelle2)"
//   files::SheetRow row;
//   while (reader.next(row)) ...         row.number 1, row.cells {{Text, "segment"}, ...}
//   if (!reader.problem().empty()) ...

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/csv_reader.h"
#include "files/input.h"
#include "files/zip_archive.h"

namespace files {

inline constexpr std::size_t kMaxSheetRows = 1048576;
inline constexpr std::size_t kMaxSheetColumns = 16384;
// The text a sheet's rows may hold together, counted as they are handed out (a row or a cell
// saved once for many counts each time): as much as its parts may unpack to.
inline constexpr std::size_t kMaxSheetText = kMaxUnpackedBytes;

enum class CellKind { Empty, Text, Number, Date, Time, Boolean, Error, Uncomputed };

// What a cell of that kind is called in a message: "a date", "a time", "a boolean", "an error",
// "a number", "a text", "nothing", "a formula that the program which wrote the file never
// computed".
std::string_view cellKindName(CellKind kind);

struct SheetCell {
    CellKind kind = CellKind::Empty;
    std::string text;
};

struct SheetRow {
    std::size_t number = 0;       // from 1, as the spreadsheet numbers it
    std::vector<SheetCell> cells; // from column A; none after the last that holds something
};

// A column's letters, from 0: 0 -> "A", 25 -> "Z", 26 -> "AA", 16383 -> "XFD".
std::string columnName(std::size_t column);
// A cell's A1-style name, its column from 0 and its row from 1: (5, 7) -> "F7".
std::string cellName(std::size_t column, std::size_t row);

// The shortest decimal that reads back to value, never with an exponent, with the separator:
//   numberText(0.5, ',') -> "0,5",  numberText(100000, '.') -> "100000",
//   numberText(1.0 / 3, ',') -> "0,3333333333333333"
std::string numberText(double value, char separator);

// A number cell's saved value (the whole text a decimal, as XML Schema writes doubles) as its
// double; nullopt where it is none:  savedNumber("0.5") -> 0.5,  savedNumber("0,5") -> nullopt
std::optional<double> savedNumber(std::string_view value);
// Why a number cell cannot be read, its value shown to 40 characters:
//   noNumber(5, 7, "abc") -> "cell F7 holds the number 'abc', which is none"
std::string noNumber(std::size_t column, std::size_t row, std::string_view value);

enum class SheetFormat { Xlsx, Ods };
std::string_view sheetFormatName(SheetFormat format); // "xlsx", "ods"

struct SheetOptions {
    std::string sheet;    // the sheet's name; empty for the first
    char separator = '.'; // the decimal separator of number texts
};

class SheetSource; // the format's reading of the sheet
class XmlParser;

// A flat OpenDocument spreadsheet (.fods): the content of an .ods in one XML file, read from a
// file descriptor after the bytes of head, at most kMaxUnpackedBytes of it.
class FlatInput final : public PartInput {
public:
    FlatInput(int fd, std::string head);
    ~FlatInput() override;
    std::size_t readBlock(char *data, std::size_t size) override;
    const std::string &problem() const override { return m_problem; }

private:
    std::unique_ptr<Input> m_input;
    std::uint64_t m_read = 0;
    std::string m_problem;
};

// Whether the start of a file is that of a flat OpenDocument spreadsheet.
bool isFlatOds(std::string_view head);

class SheetReader {
public:
    // Reads the spreadsheet in the archive, which is an .xlsx or an .ods one; problem() says
    // where it is neither, or where its sheet cannot be found or read.
    SheetReader(std::unique_ptr<ZipArchive> archive, const SheetOptions &options);
    // Reads a flat OpenDocument spreadsheet, as an .ods.
    SheetReader(std::unique_ptr<FlatInput> flat, const SheetOptions &options);
    ~SheetReader();
    SheetReader(const SheetReader &) = delete;
    SheetReader &operator=(const SheetReader &) = delete;

    SheetFormat format() const { return m_format; }
    // The name of the sheet being read.
    const std::string &sheet() const;

    // The next row that holds a cell that is not empty. False at the end of the sheet, and
    // where reading stopped (problem() then says why).
    bool next(SheetRow &row);
    const std::string &problem() const;
    // Whether that problem is the archive's damage (files/zip_archive.h).
    bool damaged() const;

private:
    std::unique_ptr<ZipArchive> m_archive;
    std::unique_ptr<FlatInput> m_flat;
    std::unique_ptr<SheetSource> m_source;
    SheetFormat m_format = SheetFormat::Xlsx;
    std::string m_problem;
};

// What the readers of each format share: a sheet's rows, parsed in blocks as they are asked for.
class SheetSource {
public:
    virtual ~SheetSource() = default;
    bool next(SheetRow &row);
    const std::string &problem() const { return m_failure; }
    const std::string &sheet() const { return m_sheet; }

protected:
    // Parses on until rows are queued; false where the sheet has ended or reading stopped.
    virtual bool more() = 0;
    // Queues a row, repeat times (an .ods row saved once for several alike).
    void add(SheetRow &&row, std::size_t repeat = 1);
    // Keeps the first problem.
    void fail(std::string problem);
    // Hands the parser the next block of the archive's open part (the sheet's XML); done once
    // the part has ended. False where it has, or where unpacking or parsing stopped.
    bool parseBlock(PartInput &part, XmlParser &parser, bool &done);

    std::string m_failure;
    std::string m_sheet;

private:
    std::deque<std::pair<SheetRow, std::size_t>> m_rows;
    std::size_t m_text = 0; // the text of the rows queued so far
    std::string m_block;    // the part's bytes unpacked and not yet parsed, from m_blockAt
    std::size_t m_blockAt = 0;
};

std::unique_ptr<SheetSource> xlsxSource(ZipArchive &archive, const SheetOptions &options);
// content is the part of the sheets, named in messages as part: "content.xml".
std::unique_ptr<SheetSource> odsSource(PartInput &content, std::string part,
                                       const SheetOptions &options);

} // namespace files
