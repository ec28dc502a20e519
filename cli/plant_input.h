#pragma once
// The plant file read once for a form that names its digest: copied into a temporary file as
// it is read, its SHA-256 taken on the way. The plan then judges the copy, so the digest is
// that of exactly the bytes judged, and standard input ('-') is read only once.
//
//   cli::DigestedInput input("anlage.csv");
//   if (input.openError() != 0) ...    the input could not be opened (errno)
//   if (input.readError() != 0) ...    reading it failed (errno)
//   if (!input.copyProblem().empty()) ...  writing the copy failed, or the file is too large
//   plan::PlantFile file(input.copyPath(), separator);   input.sha256(): 64 hex digits

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "files/text_encoding.h"
#include "plan/cable_catalogue.h"
#include "plan/plant_file.h"

namespace files {
class TemporaryCopy;
} // namespace files

namespace cli {

class Arguments;

// The plant file a command names (plan, diagram) and how it is read: its one text, the decimal
// separator, --encoding and --sheet.
struct PlantArgument {
    std::string fileName; // as named, "-" for standard input
    char separator = '.';
    std::optional<files::Encoding> encoding; // none: told from the file's start
    std::string sheet;                       // empty: the first
    bool sheetGiven = false;
};

// The command's plant file and its reading options; nullopt after a usage error ("plan takes
// one plant file (CSV, .xlsx or .ods), or '-' for standard input", "--encoding takes ...").
std::optional<PlantArgument> plantArgument(const Arguments &arguments, std::string_view command);

// An opened plant file past its header, and the cable catalogue where its rows name cables.
struct OpenedPlant {
    std::unique_ptr<plan::PlantFile> file;
    std::optional<plan::CableCatalogue> catalogue;
};

// Opens the plant file from path (the named file, or a copy of it), reads its header, refuses
// --sheet for CSV and --encoding for a spreadsheet, says how a CSV file was read where its
// encoding was guessed (or, with tellEncoding, where it was given) and is no UTF-8, and loads
// the cable catalogue where the file has a cable column. Where it cannot, the exit status after
// its message ("cannot read x.csv: No such file or directory", "x.csv has no column 'L'").
std::variant<OpenedPlant, int> openPlantArgument(const PlantArgument &plant,
                                                 const std::string &path, bool tellEncoding);

class DigestedInput {
public:
    explicit DigestedInput(const std::string &name);
    ~DigestedInput();
    DigestedInput(const DigestedInput &) = delete;
    DigestedInput &operator=(const DigestedInput &) = delete;

    int openError() const { return m_openError; }
    int readError() const { return m_readError; }
    // Where writing the copy failed, why (the system's reason, or the limit passed); empty
    // otherwise.
    const std::string &copyProblem() const { return m_copyProblem; }
    // The copy, removed when this object goes.
    const std::string &copyPath() const { return m_copyPath; }
    // The SHA-256 of the bytes read, in lower-case hexadecimal.
    const std::string &sha256() const { return m_sha256; }

private:
    std::unique_ptr<files::TemporaryCopy> m_copy;
    std::string m_copyPath;
    std::string m_sha256;
    int m_openError = 0;
    int m_readError = 0;
    std::string m_copyProblem;
};

} // namespace cli
