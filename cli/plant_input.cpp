/*
 * Turns a command's plant-file argument into an opened, header-checked plant file. plantArgument
 * checks the single text and the separator, --encoding and --sheet options, and returns nullopt
 * after a usage error. openPlantArgument opens the given path with those options and reads the
 * header. It then refuses options that do not fit the detected format, and loads the cable
 * catalogue where a cable column exists. It returns either the opened plant or an exit status.
 * DigestedInput reads a named file or standard input once into a temporary copy while hashing it,
 * so that copy's path can be what openPlantArgument opens.
 */
#include "cli/plant_input.h"

#include <cerrno>
#include <cstring>

#include <QCryptographicHash>
#include <fcntl.h>
#include <unistd.h>

#include "cli/command.h"
#include "files/temporary_copy.h"
#include "files/zip_archive.h"

namespace cli {

std::optional<PlantArgument> plantArgument(const Arguments &arguments, std::string_view command)
{
    const auto &texts = arguments.texts();
    // Zero texts and two or more texts both fail here; '-' counts as the one text.
    if (texts.size() != 1) {
        usageError(std::string(command) +
                   " takes one plant file (CSV, .xlsx or .ods), or '-' for standard input");
        return std::nullopt;
    }
    PlantArgument plant;
    plant.fileName = texts[0];
    const auto separator = decimalSeparator(arguments);
    if (!separator)
        return std::nullopt;
    plant.separator = *separator;
    if (const std::string *name = arguments.value("encoding")) {
        plant.encoding = files::encodingNamed(*name);
        if (!plant.encoding) {
            usageError("--encoding takes utf-8, utf-16le, utf-16be or windows-1252");
            return std::nullopt;
        }
    }
    if (const std::string *sheet = arguments.value("sheet")) {
        plant.sheet = *sheet;
        // sheetGiven is kept apart from sheet because an empty sheet also means "the first", so
        // only this flag lets openPlantArgument refuse --sheet for a CSV file.
        plant.sheetGiven = true;
    }
    return plant;
}

std::variant<OpenedPlant, int> openPlantArgument(const PlantArgument &plant,
                                                 const std::string &path, bool tellEncoding)
{
    const std::string &fileName = plant.fileName;
    OpenedPlant opened;
    // The PlantFile sits behind a unique_ptr owned by the result, so the reference taken below
    // still names it after opened is moved out on return.
    opened.file = std::make_unique<plan::PlantFile>(
        path, plant.separator, plan::PlantFileOptions{plant.encoding, plant.sheet});
    plan::PlantFile &file = *opened.file;
    if (file.openError() != 0)
        return usageError("cannot read " + fileName + ": " + std::strerror(file.openError()));
    // A failed header is either an I/O failure, reported through failure with the read problem, or
    // a content problem reported as a usage error.
    if (!file.readHeader()) {
        if (file.readError() != 0)
            return failure("cannot read " + fileName + ": " + file.readProblem());
        return usageError(fileName + " " + file.problem());
    }
    // The format is known only once the header is read, so the option checks must come after it.
    if (file.format() == plan::PlantFormat::Csv && plant.sheetGiven)
        return usageError("--sheet names a sheet of an .xlsx or .ods file; " + fileName +
                          " is CSV");
    if (file.format() != plan::PlantFormat::Csv && plant.encoding.has_value())
        return usageError("--encoding is for CSV; " + fileName + " is a spreadsheet");
    // How the file was read, where it was guessed (and where asked, where it was given).
    if ((tellEncoding || !plant.encoding) && file.format() == plan::PlantFormat::Csv &&
        file.encoding() != files::Encoding::Utf8)
        printMessage("mbuscalc: " + fileName + " read as " +
                     std::string(files::encodingName(file.encoding())));
    // Cables by name where the plant names its cables.
    if (file.columns().cable) {
        auto loaded = plan::loadCatalogue(plan::catalogueSources());
        // loadCatalogue yields either a reason string or a CableCatalogue, so only plants with a
        // cable column can fail on the catalogue.
        if (const auto *reason = std::get_if<std::string>(&loaded))
            return usageError(*reason);
        opened.catalogue = std::get<plan::CableCatalogue>(std::move(loaded));
    }
    return opened;
}

DigestedInput::DigestedInput(const std::string &name)
{
    const bool standardInput = name == "-";
    // Standard input is used as it is and is not closed below; a named file is opened read-only.
    const int fd = standardInput ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    // On an open failure only m_openError is set; there is no copy, and copyPath and sha256 stay
    // empty.
    if (fd < 0) {
        m_openError = errno;
        return;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    files::FdInput input(fd);
    // The callback sees each chunk as it is read, so the digest and the copy come from a single
    // pass over the input.
    m_copy = std::make_unique<files::TemporaryCopy>(
        input, files::kMaxUnpackedBytes, files::TemporaryCopy::Named, [&](std::string_view bytes) {
            hash.addData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        });
    m_readError = m_copy->copied().readError;
    // A write error takes precedence over the size limit. Shifting by 20 divides by 1,048,576, so
    // a limit of 2^26 bytes would read as 64 MiB.
    if (m_copy->writeError() != 0)
        m_copyProblem = std::strerror(m_copy->writeError());
    else if (m_copy->copied().tooLarge)
        m_copyProblem = "it is larger than " + std::to_string(files::kMaxUnpackedBytes >> 20) +
                        " MiB, the most a plant file may be";
    // The digest is taken even after a read error or an oversized input, and then covers only the
    // bytes read.
    m_sha256 = hash.result().toHex().toStdString();
    m_copyPath = m_copy->path();
    if (!standardInput)
        ::close(fd);
}

// Defined here rather than in the header so that the unique_ptr member can delete a complete
// TemporaryCopy.
DigestedInput::~DigestedInput() = default;

} // namespace cli
