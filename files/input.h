#pragma once
// Where the plant readers take their bytes from: a file descriptor (with the bytes already read
// from it to look at its start), a text in memory, or another input decoded to UTF-8
// (files/text_encoding.h). Reads are retried on EINTR; the first failure is kept with its errno.

#include <cstddef>
#include <string>
#include <string_view>

namespace files {

class Input {
public:
    virtual ~Input() = default;
    // Reads up to size bytes into data; 0 at the end of the input or where reading failed
    // (error() then holds the errno).
    virtual std::size_t read(char *data, std::size_t size) = 0;
    virtual int error() const = 0;
};

// Reads a file descriptor it does not own, after the bytes of head (which were read from it
// before).
class FdInput final : public Input {
public:
    explicit FdInput(int fd, std::string head = {}) : m_fd(fd), m_head(std::move(head)) {}
    std::size_t read(char *data, std::size_t size) override;
    int error() const override { return m_error; }

private:
    int m_fd;
    std::string m_head;
    std::size_t m_headPos = 0;
    int m_error = 0;
};

// Reads a text in memory, which must outlive it.
class StringInput final : public Input {
public:
    explicit StringInput(std::string_view text) : m_text(text) {}
    std::size_t read(char *data, std::size_t size) override;
    int error() const override { return 0; }

private:
    std::string_view m_text;
};

} // namespace files
