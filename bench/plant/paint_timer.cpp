// paint_timer: starts a program and reports how long it took until its first top-level window
// was mapped on the X server and until it was painted: the last damage to the window's contents
// that the DAMAGE extension reports before the window stays unchanged for QUIET_MS (the server
// clears a window as it maps it; the program's own drawing comes after). Then the program's
// peak resident memory.
//
//   paint_timer QUIET_MS PROGRAM [ARGS...]
// prints "<ms to the map> <ms to the last paint> <VmHWM in KiB>" and ends the program. Meant
// for an X server without a window manager, where a top-level window is a child of the root
// window and its MapNotify reaches a client that watches the root's substructure.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

long statusKiB(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::char_traits<char>::length(field), nullptr, 10);
    return -1;
}

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: paint_timer QUIET_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const int quietMs = std::atoi(argv[1]);
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "paint_timer: no X server\n");
        return 2;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        std::fprintf(stderr, "paint_timer: the X server has no DAMAGE extension\n");
        return 2;
    }
    xcb_discard_reply(connection, xcb_damage_query_version(connection, 1, 1).sequence);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::_Exit(127);
    }
    double mappedMs = -1, paintedMs = -1;
    pollfd connectionFd{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        xcb_generic_event_t *raw = xcb_poll_for_event(connection);
        if (raw == nullptr) {
            if (xcb_connection_has_error(connection) != 0)
                break;
            // Once painted, the window's quiet for QUIET_MS ends the wait.
            if (::poll(&connectionFd, 1, paintedMs < 0 ? 10000 : quietMs) == 0)
                break;
            continue;
        }
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
        const int type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && mappedMs < 0) {
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(raw);
            if (map->override_redirect != 0)
                continue;
            mappedMs = since(start);
            const xcb_damage_damage_t watch = xcb_generate_id(connection);
            xcb_damage_create(connection, watch, map->window,
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(connection);
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            paintedMs = since(start);
        }
    }
    const long peak = statusKiB(child, "VmHWM:");
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);
    if (paintedMs < 0)
        return 1;
    std::printf("%.1f %.1f %ld\n", mappedMs, paintedMs, peak);
    return 0;
}
