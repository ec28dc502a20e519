#pragma once
// Lines of a file descriptor, one after the other, in memory about the size of the longest
// line: a line is handed out where it was read, as writable bytes (so that a reader may decode
// it in place), and a buffer that grew for a very long line is given back once that line is
// done. Large buffers grow with realloc, which on Linux moves their pages instead of copying
// them, so a multi-gigabyte line is never held twice.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

namespace cli {

class LineReader {
public:
    // beforeWaiting runs before each read of the descriptor, which may wait for input.
    LineReader(int fd, std::function<void()> beforeWaiting);
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // The next line without its '\n' (a last line without one is a line too), valid until the
    // next call; nullopt at the end of the input or when reading fails (error() tells why).
    std::optional<std::span<char>> next();
    int error() const { return m_error; }

private:
    bool fill();
    void moveToFront();
    void giveBackRoom();

    static constexpr std::size_t kReadSize = 256 * 1024;
    int m_fd;
    std::function<void()> m_beforeWaiting;
    char *m_data = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0;   // the first byte not yet handed out
    std::size_t m_scanned = 0; // bytes before this hold no '\n'
    std::size_t m_end = 0;     // the end of what was read
    bool m_atEnd = false;
    int m_error = 0;
};

} // namespace cli
