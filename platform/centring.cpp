#include "platform/centring.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <xcb/xcb.h>

namespace platform {

namespace {

class Centring final : public QObject {
public:
    explicit Centring(QWidget &window) : QObject(&window), m_window(window)
    {
        window.installEventFilter(this);
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (++m_polls > kMaxPolls)
                m_poll.stop();
            else
                centreFrame();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (m_stage == Stage::NotShown) {
                m_stage = Stage::ClientCentred;
                centre();
                m_poll.start();
            }
            break;
        case QEvent::Paint:
        case QEvent::Move:
        case QEvent::ActivationChange:
            centreFrame();
            break;
        default:
            break;
        }
        return false;
    }

private:
    enum class Stage { NotShown, ClientCentred, Done };
    // A second of looking for the frame; without a window manager there is none.
    static constexpr int kMaxPolls = 50;

    // Once the window manager's frame is known, centre it, once.
    void centreFrame()
    {
        if (m_stage != Stage::ClientCentred)
            return;
        const std::optional<QMargins> frame = frameMargins();
        if (!frame)
            return;
        m_stage = Stage::Done;
        m_poll.stop();
        centre(*frame);
    }

    // The sides of the frame: on X11 as the window manager states them (_NET_FRAME_EXTENTS),
    // since Qt learns of them only at the window's next configure event; elsewhere as Qt
    // reports them. None while the window has no frame yet, or one of implausible size (Qt
    // can report nonsense while the window manager is still reparenting the window).
    std::optional<QMargins> frameMargins() const
    {
        QMargins sides;
        const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection =
            x11 != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")
                ? x11->connection()
                : nullptr;
        if (connection != nullptr) {
            const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
                xcb_intern_atom_reply(
                    connection, xcb_intern_atom(connection, 1, 18, "_NET_FRAME_EXTENTS"), nullptr),
                &std::free);
            if (atom == nullptr || atom->atom == XCB_ATOM_NONE)
                return std::nullopt;
            const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
                xcb_get_property_reply(connection,
                                       xcb_get_property(connection, 0,
                                                        xcb_window_t(m_window.winId()), atom->atom,
                                                        XCB_ATOM_CARDINAL, 0, 4),
                                       nullptr),
                &std::free);
            if (reply == nullptr || xcb_get_property_value_length(reply.get()) != 16)
                return std::nullopt;
            const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
            sides = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
        } else {
            const QRect client = m_window.geometry();
            const QRect frame = m_window.frameGeometry();
            sides = QMargins(client.left() - frame.left(), client.top() - frame.top(),
                             frame.right() - client.right(), frame.bottom() - client.bottom());
        }
        for (int side : {sides.left(), sides.top(), sides.right(), sides.bottom()})
            if (side < 0 || side > kWidestFrameSide)
                return std::nullopt;
        if (sides.isNull())
            return std::nullopt;
        return sides;
    }

    // Places the client area so that the client area with the given frame is centred.
    void centre(const QMargins &frame = {})
    {
        const QScreen *screen =
            m_window.screen() != nullptr ? m_window.screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return;
        const QRect area = screen->geometry();
        const QSize outer = m_window.size().grownBy(frame);
        m_window.setGeometry(
            QRect(QPoint(area.x() + (area.width() - outer.width()) / 2 + frame.left(),
                         area.y() + (area.height() - outer.height()) / 2 + frame.top()),
                  m_window.size()));
    }

    static constexpr int kWidestFrameSide = 100;

    QWidget &m_window;
    Stage m_stage = Stage::NotShown;
    QTimer m_poll;
    int m_polls = 0;
};

} // namespace

void centreWhenShown(QWidget &window)
{
    // A Wayland compositor places every window itself; a client cannot, and does not try.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    new Centring(window);
}

} // namespace platform
