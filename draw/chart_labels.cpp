#include "draw/chart_labels.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QTextLayout>

namespace draw {

namespace {

constexpr double kPadding = 3;
constexpr double kGap = 8; // between a point and its label
constexpr int kSteps = 6;  // how far a label may be moved from its first places

// The box moved into the bounds; a box taller or wider than they are keeps its top left.
QRectF inside(QRectF box, const QRectF &bounds)
{
    box.moveRight(std::min(box.right(), bounds.right()));
    box.moveLeft(std::max(box.left(), bounds.left()));
    box.moveBottom(std::min(box.bottom(), bounds.bottom()));
    box.moveTop(std::max(box.top(), bounds.top()));
    return box;
}

} // namespace

QStringList wrappedLines(const QString &text, const QFont &font, double width, int maxLines)
{
    const auto layOut = [&](const QString &shown) {
        QTextLayout layout(shown, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << shown.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    };
    QStringList lines = layOut(text);
    const QFontMetricsF metrics(font);
    for (double room = width * maxLines; lines.size() > maxLines && room > width; room *= 0.9)
        lines = layOut(metrics.elidedText(text, Qt::ElideMiddle, room));
    return lines;
}

void ChartLabels::put(const QString &text, QPointF anchor, const QRectF &bounds, const QFont &font,
                      double width, Beside beside)
{
    const QFontMetricsF metrics(font);
    const double most = std::min(width, bounds.width()) - 2 * kPadding;
    const int maxLines = std::max(1, static_cast<int>(bounds.height() / 2 / metrics.lineSpacing()));
    const QStringList lines = wrappedLines(text, font, most, maxLines);
    double textWidth = 0;
    for (const QString &line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const QSizeF size(std::min(textWidth, most) + 2 * kPadding,
                      static_cast<double>(lines.size()) * metrics.lineSpacing() + 2 * kPadding);

    const double right = anchor.x() + kGap, left = anchor.x() - kGap - size.width();
    const double above = anchor.y() - kGap - size.height(), below = anchor.y() + kGap;
    std::vector<QPointF> places{{right, above}, {right, below}, {left, above}, {left, below}};
    if (beside != Beside::Right)
        std::rotate(places.begin(), places.begin() + 2, places.end());
    const std::size_t first = places.size();
    for (int step = 1; step <= kSteps; ++step) {
        for (std::size_t i = 0; i < first; ++i) {
            const double away = (places[i].y() < anchor.y() ? -1 : 1) * step * size.height();
            places.emplace_back(places[i].x(), places[i].y() + away);
        }
    }
    QRectF box;
    for (const QPointF &place : places) {
        const QRectF candidate = inside(QRectF(place, size), bounds);
        const bool clear = std::none_of(m_taken.begin(), m_taken.end(),
                                        [&](const QRectF &t) { return t.intersects(candidate); });
        if (box.isNull() || clear)
            box = candidate;
        if (clear)
            break;
    }
    m_taken.push_back(box);

    // Without its line, a label moved away would be read as another point's.
    const QPointF edge(std::clamp(anchor.x(), box.left(), box.right()),
                       std::clamp(anchor.y(), box.top(), box.bottom()));
    if (beside != Beside::Corner && QLineF(anchor, edge).length() > 2 * kGap) {
        m_painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        m_painter.drawLine(anchor, edge);
    }
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor(255, 255, 255, 225));
    m_painter.drawRect(box);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(Qt::black);
    m_painter.setFont(font);
    double y = box.top() + kPadding + metrics.ascent();
    for (const QString &line : lines) {
        m_painter.drawText(QPointF(box.left() + kPadding, y), line);
        y += metrics.lineSpacing();
    }
}

} // namespace draw
