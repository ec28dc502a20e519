/*
 * FdInput returns its head bytes before it reads the descriptor, and returns 0 once a read has
 * failed; StringInput takes its view from the front.
 */
#include "files/input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace files {

std::size_t FdInput::read(char *data, std::size_t size)
{
    if (m_headPos < m_head.size()) {
        const std::size_t count = std::min(size, m_head.size() - m_headPos);
        std::memcpy(data, m_head.data() + m_headPos, count);
        m_headPos += count;
        if (m_headPos == m_head.size())
            std::string().swap(m_head);
        return count;
    }
    if (m_error != 0)
        return 0;
    for (;;) {
        const ssize_t got = ::read(m_fd, data, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // EINTR retries; any other errno is kept and ends the input.
        if (errno != EINTR) {
            m_error = errno;
            return 0;
        }
    }
}

std::size_t StringInput::read(char *data, std::size_t size)
{
    const std::size_t count = std::min(size, m_text.size());
    std::memcpy(data, m_text.data(), count);
    m_text.remove_prefix(count);
    return count;
}

} // namespace files
