/*
 * Reads an Input block by block into a sink within a byte limit, and builds TemporaryCopy on that
 * loop by writing each block to a file made with mkostemp. The constructor creates the file, drops
 * its name at once for an Unnamed copy, and then runs copyInput with a sink that first shows each
 * block to seen and then writes it whole. A failed write makes the sink refuse, which ends the
 * copy. The destructor closes the descriptor unless release took it, and it unlinks a Named copy's
 * file.
 */
#include "files/temporary_copy.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace files {

Copied copyInput(Input &input, std::uint64_t most,
                 const std::function<bool(std::string_view bytes)> &sink)
{
    Copied copied;
    char block[1 << 16];
    while (const std::size_t got = input.read(block, sizeof block)) {
        // An endless input (a device, a pipe that never ends) would fill the memory or the disk.
        if (copied.bytes + got > most) {
            copied.tooLarge = true;
            return copied;
        }
        if (!sink(std::string_view(block, got))) {
            copied.refused = true;
            return copied;
        }
        copied.bytes += got;
    }
    // Reached only once read returns 0. error() is kept as readError, which complete() checks.
    copied.readError = input.error();
    return copied;
}

TemporaryCopy::TemporaryCopy(Input &input, std::uint64_t most, Naming naming,
                             const std::function<void(std::string_view bytes)> &seen)
{
    const char *folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                          "/mbusplan-plant-XXXXXX";
    // mkostemp replaces the six X's in pattern with a unique name and creates the file there.
    // O_CLOEXEC keeps the descriptor from passing to programs this process executes.
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_writeError = errno;
        return;
    }
    // An Unnamed file is unlinked at once and lives on only through m_fd. m_path stays empty, so
    // the destructor unlinks nothing.
    if (naming == Named)
        m_path = pattern;
    else
        ::unlink(pattern.c_str());
    m_copied = copyInput(input, most, [&](std::string_view bytes) {
        if (seen)
            seen(bytes);
        // write may take fewer bytes than asked, so it repeats from done until the whole block is
        // written. EINTR retries the same write.
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t written = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0) {
                m_writeError = errno;
                // false makes copyInput stop and set refused; m_writeError keeps the reason.
                return false;
            }
            done += static_cast<std::size_t>(written);
        }
        return true;
    });
}

TemporaryCopy::~TemporaryCopy()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

// Afterwards m_fd is -1, so the destructor closes nothing and complete() is false. A Named copy's
// file is still unlinked by the destructor.
int TemporaryCopy::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

} // namespace files
