#include "cli/plant_input.h"

#include <cerrno>
#include <cstring>

#include <QCryptographicHash>
#include <fcntl.h>
#include <unistd.h>

#include "files/temporary_copy.h"
#include "files/zip_archive.h"

namespace cli {

DigestedInput::DigestedInput(const std::string &name)
{
    const bool standardInput = name == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_openError = errno;
        return;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    files::FdInput input(fd);
    m_copy = std::make_unique<files::TemporaryCopy>(
        input, files::kMaxUnpackedBytes, files::TemporaryCopy::Named, [&](std::string_view bytes) {
            hash.addData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        });
    m_readError = m_copy->copied().readError;
    if (m_copy->writeError() != 0)
        m_copyProblem = std::strerror(m_copy->writeError());
    else if (m_copy->copied().tooLarge)
        m_copyProblem = "it is larger than " + std::to_string(files::kMaxUnpackedBytes >> 20) +
                        " MiB, the most a plant file may be";
    m_sha256 = hash.result().toHex().toStdString();
    m_copyPath = m_copy->path();
    if (!standardInput)
        ::close(fd);
}

DigestedInput::~DigestedInput() = default;

} // namespace cli
