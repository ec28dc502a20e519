#include "platform/controls.h"

#include <limits>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "platform/application.h"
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
}

void TForm::SetClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_centring == 0) {
        m_centring = 1;
        centre();
    }
}

void TForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    centreFrame();
}

void TForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        centreFrame();
}

void TForm::centreFrame()
{
    // The first placement could only centre the client area: the window manager's frame is
    // known once it has framed the window, which it does before it paints or activates it.
    // Centre the frame as a whole, once.
    if (m_centring == 1 && frameGeometry().size() != size()) {
        m_centring = 2;
        centre();
    }
}

void TForm::centre()
{
    const QScreen *screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + (area.height() - outer.height()) / 2);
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
