#include "platform/controls.h"

#include <limits>

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QtMath>

#include "platform/application.h"
#include "platform/centring.h"
#include "platform/fonts.h"

namespace platform {

TForm::TForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    m_scale = displayScaleOf(screen());
    setFont(windowFont(m_scale));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
    centreWhenShown(*this);
}

void TForm::SetClientSize(int width, int height)
{
    m_clientSize = QSize(width, height);
    setFixedSize(m_clientSize);
}

void TForm::setVisible(bool visible)
{
    if (visible && !m_scaled) {
        m_scaled = true;
        scaleToScreen();
    }
    QWidget::setVisible(visible);
}

void TForm::scaleToScreen()
{
    if (m_scale.isDesign())
        return;
    if (!qFuzzyCompare(m_scale.layout(), 1)) {
        if (m_clientSize.isValid())
            setFixedSize(m_scale.scaled(m_clientSize.width()),
                         m_scale.scaled(m_clientSize.height()));
        // The controls the layout places: the form's own and those on its pages. The pages
        // themselves are placed by their page control.
        QList<QWidget *> placed = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (const TTabSheet *page : findChildren<TTabSheet *>())
            placed += page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *control : placed)
            control->setGeometry(m_scale.scaled(control->geometry()));
    }
    // The layout's label widths are the look-alike's text widths; the scalable face is a
    // little wider in places.
    for (TLabel *label : findChildren<TLabel *>()) {
        const QFontMetricsF metrics(label->font());
        const QSize text(qCeil(metrics.horizontalAdvance(label->Text())), qCeil(metrics.height()));
        label->resize(label->size().expandedTo(text));
    }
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
