#pragma once
// Where the error box and the message dialog appear: on the screen, or, in a test, wherever
// the test wants them (a recorder). The application object shows every box through one
// Boxes object, the screen's unless a test installs its own.

#include <QString>

namespace platform {

class Boxes {
public:
    // The error box: the text (already given its final period), the caption, the stop icon
    // and one OK button. Returns when it is closed.
    virtual void showError(const QString &caption, const QString &text) = 0;
    // The message dialog of ShowMessage: no icon, one OK button. Returns when it is closed.
    virtual void showMessage(const QString &caption, const QString &text) = 0;

protected:
    ~Boxes() = default;
};

// The boxes on the screen (platform::MessageBox). Before the error box opens, a widget that
// holds the mouse grab releases it and open popups close; while it is open the other windows
// take no input; afterwards the window that was active, and its focused widget, get the
// focus back.
Boxes &screenBoxes();

} // namespace platform
