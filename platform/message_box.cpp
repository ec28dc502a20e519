#include "platform/message_box.h"

#include <limits>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

#include "platform/centring.h"
#include "platform/display_scale.h"
#include "platform/line_breaking.h"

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
// Qt lays out a paragraph as a whole, and for a word wider than a line its time grows with the
// square of the word's length (over a minute for a word of a million characters). A text longer
// than this is broken into its lines here instead, each line a paragraph of its own, so that
// Qt lays out the lines in view first and the rest a step at a time while the box answers.
constexpr qsizetype kLongText = 10'000;

// The box's text view: read-only, its paragraphs the lines of the text (broken at the text's
// own line breaks, and for a long text where it wraps). Copying or dragging a selection gives
// the text's own characters, its own line breaks included and none where it only wraps.
class MessageView final : public QTextEdit {
public:
    explicit MessageView(QWidget *parent) : QTextEdit(parent) {}

    void showText(const QString &text, std::vector<TextLine> lines)
    {
        m_text = text;
        m_lines = std::move(lines);
        QString paragraphs;
        paragraphs.reserve(text.size() + qsizetype(m_lines.size()));
        for (const TextLine &line : m_lines) {
            if (&line != &m_lines.front())
                paragraphs += QChar::ParagraphSeparator;
            paragraphs += QStringView(text).mid(line.start, line.end - line.start);
        }
        setPlainText(paragraphs); // never interprets markup
    }

protected:
    QMimeData *createMimeDataFromSelection() const override
    {
        const QTextCursor cursor = textCursor();
        const qsizetype from = textOffset(cursor.selectionStart());
        auto *selected = new QMimeData;
        selected->setText(m_text.mid(from, textOffset(cursor.selectionEnd()) - from));
        return selected;
    }

private:
    // Where a position of the document stands in the text.
    qsizetype textOffset(int position) const
    {
        const QTextBlock block = document()->findBlock(position);
        const auto number = std::size_t(block.blockNumber());
        if (!block.isValid() || number >= m_lines.size())
            return m_text.size();
        const TextLine &line = m_lines[number];
        return qMin(line.start + (position - block.position()), line.end);
    }

    QString m_text;
    std::vector<TextLine> m_lines;
};

} // namespace

MessageBox::MessageBox(const QString &caption, const QString &text, Icon icon)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_text(text), m_icon(icon), m_view(new MessageView(this)), m_ok(new QPushButton(this))
{
    setWindowTitle(caption);
    setModal(true);

    auto *row = new QHBoxLayout;
    // Its own lengths follow the screen's logical DPI, as its text does.
    const DisplayScale scale = displayScaleOf(screenForBoxes());
    row->setSpacing(scale.scaled(12));
    if (icon == Icon::Stop) {
        m_iconLabel = new QLabel(this);
        const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        const QIcon stop = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
        QPixmap picture = stop.pixmap(extent, extent);
        if (!qFuzzyCompare(scale.layout(), 1)) {
            // An icon gives no picture larger than its largest image.
            const QSize wanted = (picture.deviceIndependentSize() * scale.layout()).toSize();
            picture = stop.pixmap(wanted);
            if (picture.deviceIndependentSize().width() < wanted.width())
                picture = picture.scaled(wanted * picture.devicePixelRatio(), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
        }
        m_iconLabel->setPixmap(picture);
        m_iconLabel->setAlignment(Qt::AlignTop);
        row->addWidget(m_iconLabel, 0, Qt::AlignTop);
    }

    // A frameless read-only view that looks like a label, so that selecting and copying work
    // and a very long text can scroll.
    m_view->setReadOnly(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setAutoFillBackground(false);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->document()->setDocumentMargin(0);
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
    layout->addSpacing(scale.scaled(8));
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
    const DisplayScale scale = displayScaleOf(screen);
    const int tallest =
        qMax(area.height() - scale.scaled(kReservedHeight), 3 * fontMetrics().height());

    std::vector<TextLine> lines;
    int natural = 0;
    const QFontMetricsF metrics(m_view->font());
    if (m_text.size() > kLongText) {
        // Each character measured once: a long text holds few different ones.
        auto measure = [&metrics](char32_t c) {
            return metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
        };
        std::vector<qreal> basicAdvances(0x10000, -1);
        QHash<char32_t, qreal> otherAdvances;
        auto advance = [&](char32_t c) {
            if (c < basicAdvances.size()) {
                qreal &known = basicAdvances[c];
                if (known < 0)
                    known = measure(c);
                return known;
            }
            auto known = otherAdvances.constFind(c);
            if (known == otherAdvances.constEnd())
                known = otherAdvances.insert(c, measure(c));
            return *known;
        };
        lines = wrapLines(m_text, widest, advance);
        for (const TextLine &line : lines)
            natural = qMax(natural, qCeil(line.width));
    } else {
        // Qt wraps a short text itself: only the text's own line breaks end its paragraphs.
        lines = wrapLines(m_text, std::numeric_limits<qreal>::infinity(),
                          [](char32_t) { return qreal(0); });
        QTextDocument probe;
        probe.setDocumentMargin(0);
        probe.setDefaultFont(m_view->font());
        probe.setPlainText(m_text);
        natural = qCeil(probe.idealWidth());
    }
    // Wide enough for the caption beside the window manager's buttons.
    const int narrowest =
        qMax(fontMetrics().averageCharWidth() * 12,
             fontMetrics().horizontalAdvance(windowTitle()) + scale.scaled(kCaptionRoom));
    const int width = qBound(qMin(narrowest, widest), natural + 2, widest);

    // Laid out once, at the width it is shown in.
    m_view->setLineWrapMode(QTextEdit::FixedPixelWidth);
    m_view->setLineWrapColumnOrWidth(width);
    const auto lineCount = qsizetype(lines.size());
    static_cast<MessageView *>(m_view)->showText(m_text, std::move(lines));
    // A text of more lines than the screen holds needs no layout to know that it scrolls.
    int height = tallest + 1;
    if (qreal(lineCount) * metrics.height() <= tallest)
        height = qCeil(m_view->document()->size().height());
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
