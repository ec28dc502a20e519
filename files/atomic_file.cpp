#include "files/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/interrupted_files.h"

namespace files {

namespace {

// Where the text of a symbolic link points, as a path usable from here.
bool readLink(const std::string &link, std::string &target)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    // A relative link is relative to the folder that holds it.
    const std::size_t slash = link.rfind('/');
    if (target.front() != '/' && slash != std::string::npos)
        target.insert(0, link, 0, slash + 1);
    return true;
}

// The file a path names once its symbolic links are followed; ELOOP after 40 of them.
int followLinks(std::string &path)
{
    for (int links = 0; links < 40; ++links) {
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return 0;
        std::string target;
        if (!readLink(path, target))
            return errno;
        path = std::move(target);
    }
    return ELOOP;
}

// The permission bits of a new file under the umask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

AtomicFile::AtomicFile(std::string path) : m_path(std::move(path)), m_target(m_path)
{
    if (m_path.empty()) {
        m_error = ENOENT;
        return;
    }
    if ((m_error = followLinks(m_target)) != 0)
        return;
    struct stat status;
    const bool exists = ::stat(m_target.c_str(), &status) == 0;
    // Replacing a file one may not write would go round its protection.
    if (exists && ::access(m_target.c_str(), W_OK) != 0) {
        m_error = errno;
        return;
    }
    // A device or a pipe (/dev/stdout, a FIFO) has no earlier contents to keep.
    if (exists && !S_ISREG(status.st_mode)) {
        const int fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            m_error = errno;
        else
            m_out = FdOutput(fd);
        m_direct = true;
        return;
    }
    // Beside the target, so that the rename replaces it in one step on its file system.
    const std::size_t slash = m_target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string pattern =
        m_target.substr(0, nameStart) + '.' + m_target.substr(nameStart) + ".XXXXXX";
    // Signals held until the name is watched, so that no interrupt falls between.
    sigset_t interrupts, previous;
    ::sigemptyset(&interrupts);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaddset(&interrupts, signal);
    ::pthread_sigmask(SIG_BLOCK, &interrupts, &previous);
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    const int made = errno;
    if (fd >= 0)
        m_watch = watchTemporaryFile(pattern);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (fd < 0) {
        m_error = made;
        return;
    }
    m_temporary = pattern;
    m_out = FdOutput(fd);
    // The written file gets an existing target's permission bits.
    if (::fchmod(fd, exists ? status.st_mode & 07777 : newFileMode()) != 0) {
        m_error = errno;
        discard();
    }
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::write(std::string_view bytes)
{
    return m_error == 0 && m_out.fd() >= 0 && m_out.write(bytes);
}

bool AtomicFile::commit()
{
    m_error = error();
    if (m_direct) {
        if (m_out.fd() >= 0 && ::close(m_out.fd()) != 0 && m_error == 0)
            m_error = errno;
        m_out = FdOutput(-1);
        return m_error == 0;
    }
    if (m_temporary.empty()) {
        if (m_error == 0)
            m_error = EBADF;
        return false;
    }
    const int fd = m_out.fd();
    if (m_error == 0 && ::fsync(fd) != 0)
        m_error = errno;
    if (::close(fd) != 0 && m_error == 0)
        m_error = errno;
    m_out = FdOutput(-1);
    if (m_error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        m_error = errno;
    if (m_error != 0) {
        discard();
        return false;
    }
    forgetTemporaryFile(m_watch); // the name is the target's now
    m_watch = -1;
    m_temporary.clear();
    return true;
}

void AtomicFile::discard()
{
    m_error = error();
    if (m_out.fd() >= 0)
        ::close(m_out.fd());
    m_out = FdOutput(-1);
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    forgetTemporaryFile(m_watch);
    m_watch = -1;
    m_temporary.clear();
}

} // namespace files
