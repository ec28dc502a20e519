/*
 * Shows each box on the screen as a modal MessageBox and then gives the focus back to where it
 * was. screenBoxes hands out a single function-local static instance, which the application falls
 * back to.
 */
#include "platform/boxes.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "platform/message_box.h"

namespace platform {

namespace {

class ScreenBoxes final : public Boxes {
public:
    void showError(const QString &caption, const QString &text) override
    {
        if (QWidget *grabber = QWidget::mouseGrabber(); grabber != nullptr)
            grabber->releaseMouse();
        // A loop, because closing one popup can leave another one active.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        show(caption, text, MessageBox::Icon::Stop);
    }

    void showMessage(const QString &caption, const QString &text) override
    {
        show(caption, text, MessageBox::Icon::None);
    }

private:
    static void show(const QString &caption, const QString &text, MessageBox::Icon icon)
    {
        // A QPointer turns null if its widget is destroyed while the box is open, so the restore
        // below skips it instead of touching a deleted widget.
        const QPointer<QWidget> active = QApplication::activeWindow();
        const QPointer<QWidget> focused = QApplication::focusWidget();
        {
            MessageBox box(caption, text, icon);
            box.exec();
        }
        if (active != nullptr) {
            active->activateWindow();
            if (focused != nullptr && focused->window() == active)
                focused->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
};

} // namespace

Boxes &screenBoxes()
{
    static ScreenBoxes boxes;
    return boxes;
}

} // namespace platform
