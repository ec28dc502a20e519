/*
 * Runs a Qt writer over a QIODevice that wraps files::writeFile's output.
 */
#include "draw/write_file.h"

#include "draw/output_device.h"
#include "files/write_file.h"

namespace draw {

int writeFile(const std::string &path, const std::function<bool(QIODevice &)> &draw)
{
    return files::writeFile(path, [&](files::Output &out) {
        OutputDevice device(out);
        const bool drawn = draw(device);
        // Flush runs even where draw failed; both must succeed.
        return device.flush() && drawn;
    });
}

} // namespace draw
