#pragma once
// Meets the error box or the message dialog while its exec() runs: a timer looks for the
// active modal widget, records what the box shows, and closes it the way the test asks.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "platform/message_box.h"

namespace testing_support {

enum class CloseBy { Enter, Escape, CloseBox };

struct SeenBox {
    bool seen = false;
    QString caption;
    QString text;           // the box's text
    QString shownText;      // what its text view holds
    QString copied;         // what its text view copies with the whole text selected
    QString accessibleText; // what its text view gives assistive technology as its text
    platform::MessageBox::Icon icon = platform::MessageBox::Icon::None;
    QStringList buttons;
    bool okIsDefault = false;
    bool modal = false;
    QRect frame;    // in screen coordinates
    QRect okButton; // in screen coordinates
    QRect screen;   // the screen's available area
    bool closed = false;
    QWidget *mouseGrabber = nullptr;
};

// Watches for the next box from its construction to its destruction: construct it, then
// trigger the action that opens the box; the fields above are filled in when the box has
// been seen, and it is closed the way the test asked.
class BoxWatcher : public SeenBox {
public:
    explicit BoxWatcher(CloseBy how = CloseBy::Enter) : m_how(how)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(10);
    }
    BoxWatcher(const BoxWatcher &) = delete;
    BoxWatcher &operator=(const BoxWatcher &) = delete;

private:
    void look()
    {
        auto *box = qobject_cast<platform::MessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        m_timer.stop();
        seen = true;
        caption = box->windowTitle();
        text = box->text();
        shownText = box->textView()->toPlainText();
        QGuiApplication::clipboard()->clear(); // an empty selection copies nothing
        box->textView()->selectAll();
        box->textView()->copy();
        copied = QGuiApplication::clipboard()->text();
        if (QAccessibleInterface *view = QAccessible::queryAccessibleInterface(box->textView());
            view != nullptr && view->textInterface() != nullptr)
            accessibleText =
                view->textInterface()->text(0, view->textInterface()->characterCount());
        icon = box->icon();
        for (const QPushButton *button : box->findChildren<QPushButton *>())
            buttons << button->text();
        okIsDefault = box->okButton()->isDefault();
        modal = box->isModal() && QApplication::activeModalWidget() == box;
        frame = box->frameGeometry();
        okButton = QRect(box->okButton()->mapToGlobal(QPoint(0, 0)), box->okButton()->size());
        screen = box->screen()->availableGeometry();
        mouseGrabber = QWidget::mouseGrabber();
        switch (m_how) {
        case CloseBy::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case CloseBy::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case CloseBy::CloseBox: {
            QCloseEvent close;
            QCoreApplication::sendEvent(box->windowHandle(), &close);
            break;
        }
        }
        closed = !box->isVisible();
        if (!closed)
            box->reject(); // do not leave the test hanging in exec()
    }

    CloseBy m_how;
    QTimer m_timer;
};

} // namespace testing_support
