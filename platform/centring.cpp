#include "platform/centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

class Centring final : public QObject {
public:
    explicit Centring(QWidget &window) : QObject(&window), m_window(window)
    {
        window.installEventFilter(this);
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
            }
            break;
        case QEvent::Paint:
        case QEvent::ActivationChange:
            if (m_stage == Stage::ClientCentred &&
                m_window.frameGeometry().size() != m_window.size()) {
                m_stage = Stage::Done;
                centre();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    enum class Stage { NotShown, ClientCentred, Done };

    void centre()
    {
        const QScreen *screen =
            m_window.screen() != nullptr ? m_window.screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return;
        const QRect area = screen->geometry();
        const QSize outer = m_window.frameGeometry().size();
        m_window.move(area.x() + (area.width() - outer.width()) / 2,
                      area.y() + (area.height() - outer.height()) / 2);
    }

    QWidget &m_window;
    Stage m_stage = Stage::NotShown;
};

} // namespace

void centreWhenShown(QWidget &window)
{
    new Centring(window);
}

} // namespace platform
