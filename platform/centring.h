#pragma once
// Centring a top-level window on its screen when it is first shown.

class QWidget;

namespace platform {

// Centres window on its screen when it is first shown. The first placement can only centre
// the client area, since the window manager's frame is unknown before the window is on the
// screen; once the frame is known (looked for at each paint, move and activation, and every
// 20 ms for a second) the frame as a whole is centred, once. Later moves by the user
// are left alone. On Wayland the compositor places windows, and this does nothing.
void centreWhenShown(QWidget &window);

} // namespace platform
