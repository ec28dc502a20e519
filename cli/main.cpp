#include <csignal>

#include "cli/command_line.h"

int main(int argc, char **argv)
{
    // A reader that closes its end of a pipe (`mbuscalc sweep ... | head`) ends the program
    // quietly, as it ends any Unix tool, even where the caller left SIGPIPE ignored.
    std::signal(SIGPIPE, SIG_DFL);
    return cli::run(argc, argv);
}
