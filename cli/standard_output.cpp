/*
 * One shared writer on file descriptor 1 serves every command, and finishOutput turns its failed
 * write or a failed close into a message and kExitFailure.
 */
#include "cli/standard_output.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <unistd.h>

#include "cli/command.h"
#include "cli/exit_status.h"

namespace cli {

files::Output &standardOutput()
{
    static files::FdOutput out(STDOUT_FILENO);
    return out;
}

int finishOutput(int status)
{
    int error = standardOutput().error();
    // Closing the descriptor brings out write errors held until close, and EBADF, a descriptor
    // already closed, is not counted as a failure.
    if (error == 0 && ::close(STDOUT_FILENO) != 0 && errno != EBADF)
        error = errno;
    if (error == 0)
        return status;
    failure(std::string("cannot write standard output: ") + std::strerror(error));
    return kExitFailure;
}

} // namespace cli
