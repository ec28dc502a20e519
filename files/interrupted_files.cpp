/*
 * Keeps up to 16 temporary file names in fixed slots, which a handler for SIGINT, SIGTERM and
 * SIGHUP unlinks before the process ends by the same signal. watchTemporaryFile installs the
 * handlers on its first call, claims a free slot with a compare-exchange, copies the name and only
 * then marks the slot watched. forgetTemporaryFile frees the slot again. The handler reads only
 * each slot's atomic state and its path.
 */
#include "files/interrupted_files.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace files {

namespace {

// kClaimed marks a slot that is taken but whose path is still being copied, so the handler passes
// it by.
enum SlotState : int { kFree, kClaimed, kWatched };

struct Slot {
    std::atomic<int> state{kFree};
    char path[4096];
};

// A handful: a program writes one file at a time, a test a few.
std::array<Slot, 16> slots;

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};

extern "C" void removeAndEnd(int signal)
{
    // unlink and sigaction may change errno, which the interrupted code could be in the middle of
    // reading.
    const int savedErrno = errno;
    for (Slot &slot : slots) {
        if (slot.state.load() == kWatched)
            ::unlink(slot.path);
    }
    // The signal's own action ends the process, with its status.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    errno = savedErrno;
    ::raise(signal);
}

void installHandlers()
{
    for (const int signal : kSignals) {
        struct sigaction current {};
        // A signal that is already handled, ignored or unreadable is left alone, so the program's
        // own action stays in force.
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO) != 0)
            continue;
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        ::sigemptyset(&action.sa_mask);
        for (const int other : kSignals)
            ::sigaddset(&action.sa_mask, other); // one handler at a time
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

int watchTemporaryFile(std::string_view path)
{
    static std::once_flag installed;
    std::call_once(installed, installHandlers);
    if (path.empty() || path.size() >= sizeof(Slot::path))
        return -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kClaimed))
            continue;
        std::memcpy(slots[i].path, path.data(), path.size());
        slots[i].path[path.size()] = '\0';
        // The slot becomes watched only after the path and its terminating zero are in place, so
        // the handler never unlinks a half-copied name.
        slots[i].state.store(kWatched);
        return static_cast<int>(i);
    }
    return -1;
}

void forgetTemporaryFile(int slot)
{
    if (slot >= 0 && static_cast<std::size_t>(slot) < slots.size())
        slots[static_cast<std::size_t>(slot)].state.store(kFree);
}

} // namespace files
