#pragma once
// Reading a plant file (plan/plant.h): its header, then one planned segment a row, in the order
// of the file. The one reader of plant files: the command line and the plant window both read
// through it.
//
// What it reads, told from the file's first bytes, whatever its name:
//   CSV     in UTF-8 (with or without a byte order mark), UTF-16 with its byte order mark, or
//           Windows-1252 (files/text_encoding.h); the cells separated by ';', ',' or a tab:
//           the one of them by which the header line names every column the plan needs, and
//           where none or several do, ';' with the decimal separator ',', ',' otherwise.
//           Rows are numbered by their line.
//   .xlsx   the first sheet, or the one the options name; the header is its first row that
//   .ods    holds something, from its first cell that does (files/sheet.h). Rows are
//           numbered as the sheet numbers them; a
//           date, time, boolean or error cell in a column the plan reads as a number is that
//           row's error ("cell F7 holds a date"); elsewhere it is kept as its text.
// A row that holds text that is no valid in its encoding is that row's error, and its cells
// are kept with U+FFFD in place of what could not be read.
//
//   plan::PlantFile file("anlage.csv", ',');
//   if (file.openError() != 0) ...  std::strerror(file.openError())
//   if (!file.readHeader()) ...     file.problem(): "line 2: no column 'L'"
//   plan::PlantSegment segment;
//   while (file.next(segment)) ...  a row that cannot be read carries its rowError
//   if (file.readError() != 0) ...  file.readProblem(): "line 5 is longer than 1 MiB, ..."

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/text_encoding.h"
#include "plan/plant.h"
#include "plan/read_problem.h"

namespace files {
class CsvReader;
class DecodingInput;
class FdInput;
class SheetReader;
} // namespace files

namespace plan {

struct PlantFileOptions {
    std::optional<files::Encoding> encoding; // a CSV file's encoding; nullopt: from its start
    std::string sheet;                       // a spreadsheet's sheet by name; empty: the first
};

enum class PlantFormat { Csv, Xlsx, Ods };

class PlantFile {
public:
    // Opens the file, "-" standard input. Numbers in a spreadsheet's cells get the decimal
    // separator.
    PlantFile(const std::string &name, char separator, const PlantFileOptions &options = {});
    ~PlantFile();
    PlantFile(const PlantFile &) = delete;
    PlantFile &operator=(const PlantFile &) = delete;

    // The errno where the file could not be opened, 0 otherwise.
    int openError() const { return m_openError; }

    // Reads the first record that is not blank as the header. False where there is none, or it
    // is unusable: problem() then says why, with its line or row ("line 1: no header", "line
    // 2: the column 'R' stands twice"), unless reading failed (readError()).
    bool readHeader();
    const std::string &problem() const { return m_problem; }
    // The same as a value (plan/read_problem.h).
    const ReadProblem &headerFault() const { return m_headerFault; }
    const PlantColumns &columns() const { return *m_columns; }
    // The header's cells in the file's order, as they stand there.
    const std::vector<std::string> &headerCells() const { return m_headerCells; }

    // What was read: the format, and for CSV its encoding and the cells' separator. Known once
    // readHeader() has looked at the file.
    PlantFormat format() const { return m_format; }
    files::Encoding encoding() const { return m_encoding; }
    char delimiter() const;
    // The sheet read, for a spreadsheet.
    const std::string &sheet() const { return m_sheet; }

    // Reads the next row that is not blank. False at the end of the file or where reading
    // failed.
    bool next(PlantSegment &segment);

    // The errno where reading failed (EFBIG where the file passed a limit), 0 otherwise.
    int readError() const;
    // Why reading failed, to follow "cannot read FILE: ": the system's reason, or the limit
    // passed or the damage found ("line 5 is longer than 1 MiB, the most a row may be").
    std::string readProblem() const;
    // The same as a value, for a front end to word (plan/read_problem.h).
    ReadProblem readFault() const;

private:
    bool readCsvHeader();
    bool readSheetHeader();
    bool openSheet(std::string head);
    bool nextCsv(PlantSegment &segment);
    bool nextSheet(PlantSegment &segment);
    bool failRead(int error, std::string problem);
    bool failRead(int error, ReadProblem problem);
    bool failSheet(); // with the sheet reader's problem
    bool failHeader(ReadProblem problem);
    std::string limitProblem() const;

    int m_fd = -1;
    int m_sheetFd = -1; // a spooled copy of standard input, for a spreadsheet
    int m_openError = 0;
    char m_separator;
    PlantFileOptions m_options;
    PlantFormat m_format = PlantFormat::Csv;
    files::Encoding m_encoding = files::Encoding::Utf8;
    std::string m_sheet;
    std::unique_ptr<files::FdInput> m_input;
    std::unique_ptr<files::DecodingInput> m_decoded;
    std::unique_ptr<files::CsvReader> m_reader;
    std::unique_ptr<files::SheetReader> m_sheetReader;
    std::optional<PlantColumns> m_columns;
    std::vector<std::string> m_cells;   // the record being read, its storage kept between rows
    std::vector<std::size_t> m_numeric; // the columns the plan reads as numbers
    std::size_t m_firstColumn = 0;      // a sheet's column where the header starts
    std::vector<std::string> m_headerCells;
    std::string m_problem;
    ReadProblem m_headerFault;
    int m_readError = 0;
    std::string m_readProblem;
    ReadProblem m_readFault;
};

} // namespace plan
