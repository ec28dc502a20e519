#pragma once
// A files::Output that keeps what is written, and can be told to fail after some bytes as a
// full disk would.

#include <cerrno>
#include <cstddef>
#include <limits>
#include <string>

#include "files/output.h"

namespace testing_support {

class StringOutput final : public files::Output {
public:
    explicit StringOutput(std::size_t room = std::numeric_limits<std::size_t>::max()) : m_room(room)
    {
    }

    bool write(std::string_view bytes) override
    {
        if (m_error != 0)
            return false;
        if (bytes.size() > m_room - text.size()) {
            m_error = ENOSPC;
            return false;
        }
        text += bytes;
        return true;
    }
    int error() const override { return m_error; }

    std::string text;

private:
    std::size_t m_room;
    int m_error = 0;
};

} // namespace testing_support
