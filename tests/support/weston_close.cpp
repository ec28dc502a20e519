// A module for weston (weston --modules=/path/weston_close.so) that, on SIGUSR1, asks every
// window on the screen to close, as weston does when the user clicks a window's close button:
// each client receives the shell's close request. Weston's headless backend has no input
// devices, so the tests that run the window on Wayland close it this way.

#include <csignal>

extern "C" {
#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
}

namespace {

int closeEveryWindow(int, void *data)
{
    auto *compositor = static_cast<weston_compositor *>(data);
    weston_layer *layer = nullptr;
    wl_list_for_each(layer, &compositor->layer_list, link)
    {
        weston_view *view = nullptr;
        wl_list_for_each(view, &layer->view_list.link, layer_link.link)
        {
            if (weston_surface_is_desktop_surface(view->surface))
                weston_desktop_surface_close(weston_surface_get_desktop_surface(view->surface));
        }
    }
    return 0;
}

} // namespace

// Weston's entry point for a module.
extern "C" WL_EXPORT int wet_module_init(weston_compositor *compositor, int *, char *[])
{
    wl_event_loop *loop = wl_display_get_event_loop(compositor->wl_display);
    return wl_event_loop_add_signal(loop, SIGUSR1, closeEveryWindow, compositor) != nullptr ? 0
                                                                                            : -1;
}
