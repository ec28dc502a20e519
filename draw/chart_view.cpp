/*
 * Turns a series of km values, one per meter, into polylines in page coordinates, clipped to the
 * view's vertical range. Clipping happens on the axis's own scale (log10 when logarithmic), so
 * interpolated cut points lie on the straight segments as drawn.
 */
#include "draw/chart_view.h"

#include <algorithm>

namespace draw {

std::vector<QPolygonF> visibleRuns(const ChartView &view,
                                   const std::vector<std::optional<double>> &points)
{
    std::vector<QPolygonF> runs;
    QPolygonF run;
    const auto flush = [&] {
        if (!run.isEmpty())
            runs.push_back(run);
        run.clear();
    };
    const double low = view.scale(view.bottomKm);
    const double high = view.scale(view.topKm);
    const auto inside = [&](double s) { return s >= low && s <= high; };
    QPointF previous; // meters and km on the view's scale
    bool hasPrevious = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i] || !view.valid(*points[i])) {
            flush();
            hasPrevious = false;
            continue;
        }
        const QPointF point(static_cast<double>(i + 1), view.scale(*points[i]));
        // An outside first point is still kept as previous, so the next segment can be clipped
        // from it.
        if (!hasPrevious) {
            if (inside(point.y()))
                run << QPointF(view.x(point.x()), view.yOnScale(point.y()));
            previous = point;
            hasPrevious = true;
            continue;
        }
        // The part of the segment from previous to point that lies between low and high.
        double t0 = 0, t1 = 1;
        const double dy = point.y() - previous.y();
        for (const double edge : {low, high}) {
            if (dy == 0)
                continue;
            const double t = (edge - previous.y()) / dy;
            // A segment enters the band through low while rising, or through high while falling.
            // For example, from 0.5 to 2 with band 1..3, the low edge gives t0 = 0.333 and the
            // high edge gives t = 1.67, leaving t1 = 1.
            const bool entering = (edge == low) == (dy > 0);
            if (entering)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        if ((dy == 0 && !inside(point.y())) || t0 > t1) {
            flush();
        } else {
            const auto at = [&](double t) {
                const QPointF p = previous + t * (point - previous);
                return QPointF(view.x(p.x()), view.yOnScale(p.y()));
            };
            if (run.isEmpty())
                run << at(t0);
            run << at(t1);
            // Leaving through an edge before the segment's end closes the run.
            if (t1 < 1)
                flush();
        }
        previous = point;
    }
    flush();
    return runs;
}

} // namespace draw
