#include "cli/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include <unistd.h>

namespace cli {

LineReader::LineReader(int fd, std::function<void()> beforeWaiting)
    : m_fd(fd), m_beforeWaiting(std::move(beforeWaiting))
{
}

LineReader::~LineReader()
{
    std::free(m_data);
}

std::optional<std::span<char>> LineReader::next()
{
    giveBackRoom();
    for (;;) {
        const void *found =
            m_end > m_scanned ? std::memchr(m_data + m_scanned, '\n', m_end - m_scanned) : nullptr;
        if (found != nullptr) {
            const auto newline =
                static_cast<std::size_t>(static_cast<const char *>(found) - m_data);
            const std::span<char> line(m_data + m_begin, newline - m_begin);
            m_begin = m_scanned = newline + 1;
            return line;
        }
        m_scanned = m_end;
        if (m_atEnd) {
            if (m_begin == m_end)
                return std::nullopt;
            const std::span<char> line(m_data + m_begin, m_end - m_begin);
            m_begin = m_end;
            return line;
        }
        if (!fill())
            return std::nullopt;
    }
}

// Moves what is not yet handed out to the start of the buffer.
void LineReader::moveToFront()
{
    if (m_begin == 0)
        return;
    std::memmove(m_data, m_data + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_scanned -= m_begin;
    m_begin = 0;
}

// Reads the next block after what is there, making room first.
bool LineReader::fill()
{
    // The unfinished line moves to the front once; while it goes on growing it stays there.
    moveToFront();
    if (m_capacity - m_end < kReadSize) {
        const std::size_t capacity = std::max(m_capacity * 2, m_end + kReadSize);
        void *grown = std::realloc(m_data, capacity);
        if (grown == nullptr)
            throw std::bad_alloc();
        m_data = static_cast<char *>(grown);
        m_capacity = capacity;
    }
    if (m_beforeWaiting)
        m_beforeWaiting();
    for (;;) {
        const ssize_t got = ::read(m_fd, m_data + m_end, kReadSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            m_error = errno;
            return false;
        }
        if (got == 0)
            m_atEnd = true;
        m_end += static_cast<std::size_t>(got);
        return true;
    }
}

// After a very long line, the buffer shrinks back to what ordinary lines need.
void LineReader::giveBackRoom()
{
    constexpr std::size_t kKeep = 4 * kReadSize;
    if (m_capacity <= kKeep || m_end - m_begin > kReadSize)
        return;
    moveToFront();
    if (void *shrunk = std::realloc(m_data, kKeep)) {
        m_data = static_cast<char *>(shrunk);
        m_capacity = kKeep;
    }
}

} // namespace cli
