/*
 * Writes through write(2), looping until every byte is out and retrying EINTR. The first errno is
 * kept, and every later write then fails at once.
 */
#include "files/output.h"

#include <cerrno>

#include <unistd.h>

namespace files {

bool FdOutput::write(std::string_view bytes)
{
    if (m_error != 0)
        return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace files
