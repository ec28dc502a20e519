#pragma once
// An input read whole, within a limit: the one read loop for a file taken in at once (the cable
// catalogue's text) and for a temporary copy of a plant file (of a pipe, for a spreadsheet that
// must seek; of the file whose digest the form names, so that it names the bytes judged).
//
//   files::FdInput input(fd);
//   std::string text;
//   const files::Copied copied = files::copyInput(input, 1 << 20, [&](std::string_view bytes) {
//       text += bytes;
//       return true;
//   });
//   if (copied.tooLarge) ...  if (copied.readError != 0) ...
//
//   files::TemporaryCopy copy(input, files::kMaxUnpackedBytes, files::TemporaryCopy::Named);
//   plan::PlantFile file(copy.path(), separator);   // the name goes with copy

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "files/input.h"

namespace files {

// How reading an input whole ended.
struct Copied {
    std::uint64_t bytes = 0; // handed to the sink
    int readError = 0;       // the input's errno where reading failed
    bool tooLarge = false;   // the input holds more than the limit: nothing beyond it was handed
    bool refused = false;    // the sink returned false (it could not keep the bytes)
};

// Reads the input to its end and hands each block to sink, in order; stops where reading fails,
// where the input passes most bytes (the block that passes it is not handed), or where sink
// returns false.
Copied copyInput(Input &input, std::uint64_t most,
                 const std::function<bool(std::string_view bytes)> &sink);

// A copy of an input in a temporary file of $TMPDIR (or /tmp), within a limit. Each block is
// shown to seen before it is written (for a digest). The file is removed when the copy goes; an
// Unnamed copy has no name from the start, only its descriptor.
class TemporaryCopy {
public:
    enum Naming { Named, Unnamed };
    TemporaryCopy(Input &input, std::uint64_t most, Naming naming,
                  const std::function<void(std::string_view bytes)> &seen = {});
    ~TemporaryCopy();
    TemporaryCopy(const TemporaryCopy &) = delete;
    TemporaryCopy &operator=(const TemporaryCopy &) = delete;

    // Whether the copy holds the whole input.
    bool complete() const
    {
        return m_fd >= 0 && m_copied.readError == 0 && m_writeError == 0 && !m_copied.tooLarge;
    }
    const Copied &copied() const { return m_copied; }
    // The errno where the file could not be made or written, 0 otherwise.
    int writeError() const { return m_writeError; }
    // The copy's name (a Named copy's), empty where there is none.
    const std::string &path() const { return m_path; }
    // The copy's descriptor, at its end: -1 where it could not be made.
    int fd() const { return m_fd; }
    // Hands the descriptor over: the copy no longer closes it.
    int release();

private:
    int m_fd = -1;
    std::string m_path;
    Copied m_copied;
    int m_writeError = 0;
};

} // namespace files
