#pragma once
// The chart's labels: each beside its point, wrapped into lines where it is long, and always
// whole inside its plot, clear of the curves and of the labels and points placed before it
// where any place allows that.

#include <vector>

#include <QFont>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>

class QPainter;

namespace draw {

// A text laid out in lines no wider than width, broken between words or, in a word wider than
// a line, anywhere. Where it would take more than maxLines, its middle gives way to an
// ellipsis, so that its start and its end both stay.
//   wrappedLines("50 Zähler", font, 1000, 1) -> {"50 Zähler"}
//   a text of 5000 digits, 16 px, 300 px, 3 lines -> 3 lines: the first starts as the text
//   does, the last ends as it does, and an ellipsis stands in for the middle
QStringList wrappedLines(const QString &text, const QFont &font, double width, int maxLines);

class ChartLabels {
public:
    explicit ChartLabels(QPainter &painter) : m_painter(painter) {}

    // Keeps later labels off an area (a point drawn on the chart).
    void keepClear(const QRectF &area) { m_taken.push_back(area); }
    // Keeps later labels off a curve drawn as this line, where a place allows it.
    void keepOff(const QPolygonF &line);

    // Where a label goes first: right of its point, left of it, or into a corner (then the
    // label is not tied to the anchor by a line).
    enum class Beside { Right, Left, Corner };

    // Writes text on a white box beside anchor, inside bounds, at most width wide and half
    // their height high. The places tried are right and above, right and below, left and
    // above, left and below (the left ones first for Left and Corner), then the same moved
    // away from the anchor a label's height, half its width, or both, a step at a time. The
    // first place that covers no label, point or curve wins; where none is clear, the first
    // that covers no label and the fewest pieces of curve. A label pushed away from its point
    // keeps a thin line to it. Returns the label's box.
    QRectF put(const QString &text, QPointF anchor, const QRectF &bounds, const QFont &font,
               double width, Beside beside = Beside::Right);

private:
    QPainter &m_painter;
    // How many pieces of the curves the box covers.
    int curvePiecesIn(const QRectF &box) const;

    std::vector<QRectF> m_taken;
    struct Line {
        QPolygonF points;
        QRectF bounds;
    };
    std::vector<Line> m_curves;
};

} // namespace draw
