#include "platform/controls.h"

#include <limits>

#include <QCloseEvent>
#include <QFocusEvent>

#include "platform/application.h"
#include "platform/centring.h"
#include "platform/fonts.h"

namespace platform {

TForm::TForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
    centreWhenShown(*this);
}

void TForm::SetClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
}

TPageControl::TPageControl(QWidget *parent) : QTabWidget(parent) {}

TTabSheet::TTabSheet(TPageControl *pageControl, const QString &caption) : QWidget(pageControl)
{
    // A page shows the window's colour, not the lighter pane of the style.
    setAutoFillBackground(true);
    pageControl->addTab(this, caption);
}

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetFontStyle(bool bold, bool underline)
{
    applyFontStyle(*this, bold, underline);
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::SetText(const QString &text)
{
    setText(text);
    // QLineEdit leaves the caret after the text and scrolls to keep it in view, which shows a
    // long text's end as if it were the whole.
    setCursorPosition(0);
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event); // selects the text for Tab, Backtab and shortcuts
    if (event->reason() == Qt::ActiveWindowFocusReason && !m_hadFocus)
        selectAll();
    m_hadFocus = true;
}

void TEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    // QLineEdit scrolls while it paints, from where the last text stood. When a new text is
    // shorter than that scroll offset, one paint aligns its end and only the next brings the
    // caret into view; nothing may come to paint again, so the second pass follows at once.
    const QRect caret = cursorRect();
    if (caret.right() < 0 || caret.left() > width())
        QLineEdit::paintEvent(event);
}

void TEdit::SetFontStyle(bool bold, bool underline)
{
    applyFontStyle(*this, bold, underline);
}

void TEdit::SetFontColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, color);
    setPalette(colours);
}

TButton::TButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
}

} // namespace platform
