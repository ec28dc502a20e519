/*
 * Writes a file through AtomicFile, so that the target is replaced only when commit succeeds, and
 * returns 0 or an errno value. The QIODevice overload adapts a drawing callback to the Output
 * overload through OutputDevice.
 */
#include "plan/write_file.h"

#include <cerrno>

#include "plan/atomic_file.h"
#include "plan/output_device.h"

namespace plan {

int writeFile(const std::string &path, const std::function<bool(Output &)> &write)
{
    AtomicFile file(path);
    if (file.error() != 0)
        return file.error();
    const bool written = write(file);
    // A writer that fails without recording an error is reported as EIO; returning here skips the
    // commit.
    if (!written && file.error() == 0)
        return EIO; // the temporary file goes with `file`
    return file.commit() ? 0 : file.error();
}

int writeFile(const std::string &path, const std::function<bool(QIODevice &)> &draw)
{
    return writeFile(path, [&](Output &out) {
        OutputDevice device(out);
        const bool drawn = draw(device);
        // The flush runs even after a failed draw, and both the draw and the flush must succeed.
        return device.flush() && drawn;
    });
}

} // namespace plan
