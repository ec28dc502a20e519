#include "cli/plant_input.h"

#include <cerrno>

#include "files/zip_archive.h"

#include <QCryptographicHash>
#include <QTemporaryFile>
#include <fcntl.h>
#include <unistd.h>

namespace cli {

DigestedInput::DigestedInput(const std::string &name) : m_copy(std::make_unique<QTemporaryFile>())
{
    const bool standardInput = name == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_openError = errno;
        return;
    }
    if (!m_copy->open()) {
        m_copyProblem = m_copy->errorString().toStdString();
    } else {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        char block[1 << 16];
        std::uint64_t copied = 0;
        for (;;) {
            const ssize_t got = ::read(fd, block, sizeof block);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                m_readError = errno;
            if (got <= 0)
                break;
            // An endless input (a device, a pipe that never ends) would fill the disk.
            copied += static_cast<std::uint64_t>(got);
            if (copied > files::kMaxUnpackedBytes) {
                m_copyProblem = "it is larger than " +
                                std::to_string(files::kMaxUnpackedBytes >> 20) +
                                " MiB, the most a plant file may be";
                break;
            }
            hash.addData(QByteArrayView(block, got));
            if (m_copy->write(block, got) != got) {
                m_copyProblem = m_copy->errorString().toStdString();
                break;
            }
        }
        if (m_copyProblem.empty() && !m_copy->flush())
            m_copyProblem = m_copy->errorString().toStdString();
        m_sha256 = hash.result().toHex().toStdString();
        m_copyPath = QFile::encodeName(m_copy->fileName()).toStdString();
    }
    if (!standardInput)
        ::close(fd);
}

DigestedInput::~DigestedInput() = default;

} // namespace cli
