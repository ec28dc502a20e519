#include "platform/message_box.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

#include "platform/centring.h"

namespace platform {

namespace {

const QScreen *screenForBoxes()
{
    if (const QWidget *active = QApplication::activeWindow(); active != nullptr)
        if (const QScreen *screen = active->screen(); screen != nullptr)
            return screen;
    return QGuiApplication::primaryScreen();
}

// Room kept free around the text on a full screen: caption bar, margins, the button row.
constexpr int kReservedHeight = 160;
// Room beside the caption for the title bar's icon and buttons.
constexpr int kCaptionRoom = 120;

} // namespace

MessageBox::MessageBox(const QString &caption, const QString &text, Icon icon)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_text(text), m_icon(icon), m_view(new QTextEdit(this)), m_ok(new QPushButton(this))
{
    setWindowTitle(caption);
    setModal(true);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    if (icon == Icon::Stop) {
        m_iconLabel = new QLabel(this);
        const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        m_iconLabel->setPixmap(style()
                                   ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                                   .pixmap(extent, extent));
        m_iconLabel->setAlignment(Qt::AlignTop);
        row->addWidget(m_iconLabel, 0, Qt::AlignTop);
    }

    // A frameless read-only view that looks like a label, so that selecting and copying work
    // and a very long text can scroll; setPlainText never interprets markup.
    m_view->setReadOnly(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_view->setLineWrapMode(QTextEdit::WidgetWidth);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setAutoFillBackground(false);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->document()->setDocumentMargin(0);
    m_view->setPlainText(text);
    m_view->setAccessibleName(caption);
    row->addWidget(m_view, 1);

    m_ok->setText(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fitText();
    m_ok->setFocus();
    centreWhenShown(*this);
}

void MessageBox::fitText()
{
    const QScreen *screen = screenForBoxes();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const int widest = area.width() / 2;
    const int tallest = qMax(area.height() - kReservedHeight, 3 * fontMetrics().height());

    QTextDocument probe;
    probe.setDocumentMargin(0);
    probe.setDefaultFont(m_view->font());
    QTextOption option = probe.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    probe.setDefaultTextOption(option);
    probe.setPlainText(m_text);
    const int natural = qCeil(probe.idealWidth());
    // Wide enough for the caption beside the window manager's buttons.
    const int narrowest = qMax(fontMetrics().averageCharWidth() * 12,
                               fontMetrics().horizontalAdvance(windowTitle()) + kCaptionRoom);
    const int width = qBound(qMin(narrowest, widest), natural + 2, widest);
    probe.setTextWidth(width);
    int height = qCeil(probe.size().height());
    int extra = 0;
    if (height > tallest) {
        height = tallest;
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        extra = m_view->verticalScrollBar()->sizeHint().width();
    } else {
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_view->setFixedSize(width + extra, height);
}

void MessageBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_icon == Icon::Stop) {
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

} // namespace platform
