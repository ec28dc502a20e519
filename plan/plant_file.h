#pragma once
// Reading a plant file (plan/plant.h): its header, then one planned segment a row, in the order
// of the file. The one reader of plant files: the command line and the plant window both read
// through it.
//
//   plan::PlantFile file("anlage.csv", ',');
//   if (file.openError() != 0) ...  std::strerror(file.openError())
//   if (!file.readHeader()) ...     file.problem(): "line 2: no column 'L'"
//   plan::PlantSegment segment;
//   while (file.next(segment)) ...  a row that cannot be read carries its rowError
//   if (file.readError() != 0) ...

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plan/plant.h"

namespace files {
class CsvReader;
}

namespace plan {

class PlantFile {
public:
    // Opens the file, "-" standard input; its cells are separated by the delimiter that goes
    // with the decimal separator (files/csv_writer.h).
    PlantFile(const std::string &name, char separator);
    ~PlantFile();
    PlantFile(const PlantFile &) = delete;
    PlantFile &operator=(const PlantFile &) = delete;

    // The errno where the file could not be opened, 0 otherwise.
    int openError() const { return m_openError; }

    // Reads the first record that is not blank as the header. False where there is none, or it
    // is unusable: problem() then says why, with its line ("line 1: no header", "line 2: the
    // column 'R' stands twice"), unless reading failed (readError()).
    bool readHeader();
    const std::string &problem() const { return m_problem; }
    const PlantColumns &columns() const { return *m_columns; }

    // Reads the next row that is not blank. False at the end of the file or where reading
    // failed.
    bool next(PlantSegment &segment);

    // The errno where reading failed, 0 otherwise.
    int readError() const;

private:
    int m_fd = -1;
    int m_openError = 0;
    std::unique_ptr<files::CsvReader> m_reader;
    std::optional<PlantColumns> m_columns;
    std::string m_problem;
    std::vector<std::string> m_cells; // the row being read
};

} // namespace plan
