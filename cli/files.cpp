/*
 * Helpers for commands that write files. A nonzero error from draw::writeFile becomes a reported
 * failure, and suffixOf picks out a lower-cased extension to choose a format.
 */
#include "cli/files.h"

#include <cctype>
#include <cstring>

#include "cli/command.h"
#include "cli/exit_status.h"
#include "draw/write_file.h"

namespace cli {

int writeDrawnFile(const std::string &path, const std::function<bool(QIODevice &)> &draw)
{
    if (const int error = draw::writeFile(path, draw); error != 0)
        return failure("cannot write " + path + ": " + std::strerror(error));
    return kExitDone;
}

std::string suffixOf(const std::string &name)
{
    const std::size_t dot = name.rfind('.');
    // A dot before the last '/' belongs to a directory name, so "a.b/c" has no suffix.
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return {};
    std::string suffix = name.substr(dot + 1);
    for (char &c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix;
}

} // namespace cli
