/*
 * Places text labels on a painted chart, each avoiding the labels, kept-clear areas and curves
 * registered before it. keepOff stores a thinned copy of each curve with its bounding box. put
 * lays the text out with wrappedLines, builds candidate boxes around the anchor, scores each
 * against m_taken and curvePiecesIn, then records the chosen box and paints it. Only what was
 * registered before a put call affects that call, so curves and points should be added first.
 */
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
// Each step adds three moved copies of each of the four first places, so put tries 4 + 4 × 6 × 3 =
// 76 places in all.
constexpr int kSteps = 6;  // how far a label may be moved from its first places

// The box moved into the bounds; a box taller or wider than they are keeps its top left.
QRectF inside(QRectF box, const QRectF &bounds)
{
    // Right and bottom are clamped first, so the later left and top clamps win. For example, a box
    // spanning 70..170 in bounds 0..80 moves to -20..80, then to 0..100.
    box.moveRight(std::min(box.right(), bounds.right()));
    box.moveLeft(std::max(box.left(), bounds.left()));
    box.moveBottom(std::min(box.bottom(), bounds.bottom()));
    box.moveTop(std::max(box.top(), bounds.top()));
    return box;
}

// Whether the piece of line from a to b passes through the box.
bool crosses(const QRectF &box, QPointF a, QPointF b)
{
    if (box.contains(a) || box.contains(b))
        return true;
    // Cheap rejection: the segment lies wholly to one side of the box.
    if (std::max(a.x(), b.x()) < box.left() || std::min(a.x(), b.x()) > box.right() ||
        std::max(a.y(), b.y()) < box.top() || std::min(a.y(), b.y()) > box.bottom())
        return false;
    // Neither end is inside, so the segment can only pass through by meeting one of the four
    // edges.
    const QLineF piece(a, b);
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges), [&](const QLineF &edge) {
        return piece.intersects(edge, nullptr) == QLineF::BoundedIntersection;
    });
}

} // namespace

void ChartLabels::keepOff(const QPolygonF &line)
{
    if (line.isEmpty())
        return;
    // A curve of many meters has many points to a pixel: half a pixel apart is close enough to
    // tell where it runs.
    Line kept;
    // A point is kept only if it lies at least half a unit from the last kept one. The curve's
    // true last point is then appended so that its end is never lost.
    kept.points << line.first();
    for (const QPointF &point : line)
        if (QLineF(kept.points.last(), point).length() >= 0.5)
            kept.points << point;
    if (kept.points.last() != line.last())
        kept.points << line.last();
    kept.bounds = kept.points.boundingRect();
    m_curves.push_back(std::move(kept));
}

int ChartLabels::curvePiecesIn(const QRectF &box) const
{
    int pieces = 0;
    for (const Line &line : m_curves) {
        // A flat or upright curve has bounds of zero height or width, which never intersect
        // anything. Widening them by one gives them area, so such a curve can still be tested.
        if (!line.bounds.adjusted(-1, -1, 1, 1).intersects(box))
            continue;
        if (line.points.size() == 1)
            pieces += box.contains(line.points.first()) ? 1 : 0;
        // The count is of segments touching the box, not of their length, so one long crossing
        // counts as 1.
        for (qsizetype i = 1; i < line.points.size(); ++i)
            pieces += crosses(box, line.points[i - 1], line.points[i]) ? 1 : 0;
    }
    return pieces;
}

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
            // Trimming drops the spaces left at each break.
            lines << shown.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    };
    QStringList lines = layOut(text);
    const QFontMetricsF metrics(font);
    // Elides the middle to a total room that shrinks by a tenth per try. With width 300 and three
    // lines, this tries 900, 810, 729 and so on. It stops when the text fits, or after the room
    // falls to 300 or less (about eleven tries).
    for (double room = width * maxLines; lines.size() > maxLines && room > width; room *= 0.9)
        lines = layOut(metrics.elidedText(text, Qt::ElideMiddle, room));
    return lines;
}

QRectF ChartLabels::put(const QString &text, QPointF anchor, const QRectF &bounds,
                        const QFont &font, double width, Beside beside)
{
    const QFontMetricsF metrics(font);
    const double most = std::min(width, bounds.width()) - 2 * kPadding;
    // Caps the label at half the bounds' height. For example, 200 high with a spacing of 14 gives
    // 200 / 2 / 14 = 7 lines; the cap is never below 1.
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
    // Rotating by two puts the left pair first, keeping above before below.
    if (beside != Beside::Right)
        std::rotate(places.begin(), places.begin() + 2, places.end());
    const std::size_t first = places.size();
    for (int step = 1; step <= kSteps; ++step) {
        for (std::size_t i = 0; i < first; ++i) {
            // Signs push each copy further away from the anchor on the side it already lies. Every
            // step-1 copy precedes every step-2 copy, so nearer places are tried first.
            const double up = (places[i].y() < anchor.y() ? -1 : 1) * step * size.height();
            const double aside = (places[i].x() < anchor.x() ? -1 : 1) * step * size.width() / 2;
            places.emplace_back(places[i].x(), places[i].y() + up);
            places.emplace_back(places[i].x() + aside, places[i].y());
            places.emplace_back(places[i].x() + aside, places[i].y() + up);
        }
    }
    // The first clear place; else the first that covers no label and the least of the curves;
    // else the first of all.
    QRectF box, fallback;
    int fallbackPieces = 0;
    for (const QPointF &place : places) {
        // Clamping into the bounds can make several places give the same box.
        const QRectF candidate = inside(QRectF(place, size), bounds);
        if (box.isNull())
            box = candidate;
        const bool onLabel = std::any_of(m_taken.begin(), m_taken.end(),
                                         [&](const QRectF &t) { return t.intersects(candidate); });
        if (onLabel)
            continue;
        const int pieces = curvePiecesIn(candidate);
        if (pieces == 0) {
            fallback = candidate;
            break;
        }
        // Strictly fewer pieces are needed to replace the fallback, so on a tie the earlier place
        // wins.
        if (fallback.isNull() || pieces < fallbackPieces) {
            fallback = candidate;
            fallbackPieces = pieces;
        }
    }
    // The fallback stays null only when every candidate overlaps a taken box. The label then goes
    // at the first place regardless.
    if (!fallback.isNull())
        box = fallback;
    m_taken.push_back(box);

    // Without its line, a label moved away would be read as another point's.
    const QPointF edge(std::clamp(anchor.x(), box.left(), box.right()),
                       std::clamp(anchor.y(), box.top(), box.bottom()));
    // An unmoved label's nearest corner is 8·√2 ≈ 11.3 from the anchor, under 16, so it gets no
    // line.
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
    return box;
}

} // namespace draw
