/*
 * Wraps AtomicFile: it opens the file, lets the caller fill it, and commits only on success,
 * returning 0 or an errno.
 */
#include "files/write_file.h"

#include <cerrno>

#include "files/atomic_file.h"

namespace files {

int writeFile(const std::string &path, const std::function<bool(Output &)> &write)
{
    AtomicFile file(path);
    if (file.error() != 0)
        return file.error();
    const bool written = write(file);
    // Where the file already holds an error, the result is left to commit, so the errno returned
    // can be that error rather than EIO.
    if (!written && file.error() == 0)
        return EIO; // the temporary file goes with `file`
    return file.commit() ? 0 : file.error();
}

int writeNamedFile(const std::string &path, const std::function<bool(const std::string &)> &write)
{
    AtomicFile file(path);
    if (file.error() != 0)
        return file.error();
    if (!write(file.writtenName()))
        return EIO; // the temporary file goes with `file`
    return file.commit() ? 0 : file.error();
}

} // namespace files
