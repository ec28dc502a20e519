#include "platform/controls.h"

#include <limits>

#include <QCloseEvent>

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
