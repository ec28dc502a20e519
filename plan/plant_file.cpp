#include "plan/plant_file.h"

#include <cerrno>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "files/csv_reader.h"
#include "files/csv_writer.h"

namespace plan {

PlantFile::PlantFile(const std::string &name, char separator)
    : m_fd(name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC)),
      m_openError(m_fd < 0 ? errno : 0),
      m_reader(std::make_unique<files::CsvReader>(m_fd, files::csvDelimiter(separator)))
{
}

PlantFile::~PlantFile()
{
    if (m_fd > STDIN_FILENO)
        ::close(m_fd);
}

int PlantFile::readError() const
{
    return m_reader->error();
}

bool PlantFile::readHeader()
{
    std::vector<std::string> cells;
    while (m_reader->next(cells)) {
        if (m_reader->blank())
            continue;
        auto header = readPlantHeader(cells);
        if (const auto *reason = std::get_if<std::string>(&header)) {
            m_problem = "line " + std::to_string(m_reader->line()) + ": " + *reason;
            return false;
        }
        m_columns = std::get<PlantColumns>(std::move(header));
        return true;
    }
    if (m_reader->error() == 0)
        m_problem =
            "line " + std::to_string(std::max<std::size_t>(m_reader->line(), 1)) + ": no header";
    return false;
}

bool PlantFile::next(PlantSegment &segment)
{
    // Kept from row to row, so that its storage is allocated once.
    std::vector<std::string> &cells = m_cells;
    while (m_reader->next(cells)) {
        if (m_reader->blank())
            continue;
        segment = readPlantRow(*m_columns, std::move(cells), m_reader->line());
        // The rest of the file went into one cell: the row cannot be read.
        if (m_reader->unterminated())
            segment.rowError = "line " + std::to_string(m_reader->quoteLine()) +
                               " opens a quote that is never closed";
        return true;
    }
    return false;
}

} // namespace plan
