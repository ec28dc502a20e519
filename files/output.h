#pragma once
// Where the planning outputs write their bytes: standard output, or a file that is being
// written whole (files/atomic_file.h). Every write is checked; the first failure is kept, with
// the system's errno, and every write after it is refused, so that a caller can write a whole
// document and ask once at the end.

#include <string_view>

namespace files {

class Output {
public:
    // Writes all of bytes, or fails. False once any write has failed.
    virtual bool write(std::string_view bytes) = 0;
    // The errno of the first failure, 0 while every write has succeeded.
    virtual int error() const = 0;

protected:
    ~Output() = default;
};

// Writes to an open file descriptor with write(2), retried on EINTR and on short writes.
// Unbuffered: the writers above it collect their bytes into large blocks.
class FdOutput final : public Output {
public:
    explicit FdOutput(int fd) : m_fd(fd) {}

    bool write(std::string_view bytes) override;
    int error() const override { return m_error; }
    int fd() const { return m_fd; }

private:
    int m_fd;
    int m_error = 0;
};

} // namespace files
