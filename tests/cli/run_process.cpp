/*
 * Starts a program with posix_spawn, with its standard input, output and error on pipes (or its
 * output sent to a named file). It then feeds the input and drains both outputs in one poll loop
 * until both output pipes close, and finally reaps the child for its exit status. The child's
 * environment is the test's own, with the options' entries replacing any of the same name. Limits
 * reach the child because InheritedLimits sets them on the test process only for the moment of the
 * spawn and restores them afterwards.
 */
#include "tests/cli/run_process.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace testing_support {

namespace {

// Both ends are opened close-on-exec, so the child keeps only the ends dup2'd onto descriptors 0
// to 2, since dup2 clears the flag on its target. A value of -1 marks an end that has been closed
// through closeFd.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        read = fds[0];
        write = fds[1];
    }
};

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    // Resetting to -1 makes a repeated call harmless and lets the loop's checks and poll see the
    // end as closed.
    fd = -1;
}

// Entries are matched by the text before the first '='; an entry without '=' is compared whole.
// For example, an addition PATH=/x drops the inherited PATH, and the additions are then appended
// in their given order.
std::vector<std::string> mergedEnvironment(const std::vector<std::string> &additions)
{
    std::vector<std::string> merged;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string &addition : additions)
            replaced = replaced || addition.substr(0, addition.find('=')) == name;
        if (!replaced)
            merged.push_back(text);
    }
    merged.insert(merged.end(), additions.begin(), additions.end());
    return merged;
}

// The pointers point into the strings' own buffers, so texts must outlive the result and must not
// be resized. The trailing nullptr ends the list, as argv and envp require.
std::vector<char *> pointers(std::vector<std::string> &texts)
{
    std::vector<char *> result;
    for (std::string &text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

// Sets a limit and a signal's disposition for as long as it lives; the program started
// meanwhile inherits both.
class InheritedLimits {
public:
    InheritedLimits(long long fileSizeLimit, long long memoryLimit)
    {
        if (memoryLimit >= 0) {
            m_memory = true;
            ::getrlimit(RLIMIT_AS, &m_savedMemory);
            rlimit limit = m_savedMemory;
            limit.rlim_cur = static_cast<rlim_t>(memoryLimit);
            ::setrlimit(RLIMIT_AS, &limit);
        }
        if (fileSizeLimit < 0)
            return;
        m_active = true;
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // An ignored disposition survives exec, so the child inherits it: a write past the limit
        // then fails with EFBIG instead of the signal ending the child.
        m_savedSignal = ::signal(SIGXFSZ, SIG_IGN);
    }
    ~InheritedLimits()
    {
        if (m_memory)
            ::setrlimit(RLIMIT_AS, &m_savedMemory);
        if (!m_active)
            return;
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        ::signal(SIGXFSZ, m_savedSignal);
    }
    InheritedLimits(const InheritedLimits &) = delete;
    InheritedLimits &operator=(const InheritedLimits &) = delete;

private:
    bool m_active = false;
    bool m_memory = false;
    rlimit m_saved{};
    rlimit m_savedMemory{};
    sighandler_t m_savedSignal = SIG_DFL;
};

ProcessResult runProcess(const std::string &program, const std::vector<std::string> &arguments,
                         const ProcessOptions &options)
{
    const std::string &input = options.input;
    // A reader that stops early must not kill the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    Pipe in;
    Pipe out;
    Pipe err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    if (options.outputFile.empty()) {
        posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = mergedEnvironment(options.environment);
    std::vector<char *> argvPointers = pointers(argv);
    std::vector<char *> envpPointers = pointers(envp);
    pid_t pid = 0;
    int spawned = 0;
    {
        // The block scope restores the limits and the SIGXFSZ handler right after posix_spawn
        // returns.
        const InheritedLimits limits(options.fileSizeLimit, options.memoryLimit);
        spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(),
                                envpPointers.data());
    }
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's copies of the child's ends is needed: while the parent held a write
    // end, the output pipes would never report end of file.
    closeFd(in.read);
    closeFd(out.write);
    closeFd(err.write);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));

    ProcessResult result;
    std::size_t inputDone = 0;
    if (input.empty())
        closeFd(in.write);
    else
        ::fcntl(in.write, F_SETFL, O_NONBLOCK);
    std::array<char, 65536> buffer;
    while (out.read >= 0 || err.read >= 0) {
        std::array<pollfd, 3> fds{
            {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {in.write, POLLOUT, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("poll failed");
        }
        // POLLERR or POLLHUP also land here once the child has closed its input; the write then
        // fails with EPIPE, because SIGPIPE is ignored.
        if (fds[2].revents != 0) {
            const ssize_t n = ::write(in.write, input.data() + inputDone, input.size() - inputDone);
            if (n > 0)
                inputDone += static_cast<std::size_t>(n);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                inputDone = input.size(); // the program closed its input: stop feeding it
            if (inputDone == input.size())
                closeFd(in.write);
        }
        const std::array<std::pair<int *, std::string *>, 2> readers{
            {{&out.read, &result.out}, {&err.read, &result.err}}};
        for (std::size_t i = 0; i < readers.size(); ++i) {
            // Index i pairs fds[0] with stdout and fds[1] with stderr, in the same order as
            // readers.
            if (fds[i].revents == 0)
                continue;
            const ssize_t n = ::read(*readers[i].first, buffer.data(), buffer.size());
            if (n > 0)
                readers[i].second->append(buffer.data(), static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                closeFd(*readers[i].first);
        }
    }
    // The write end can still be open if the child closed both outputs before taking all its
    // input.
    closeFd(in.write);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace testing_support
