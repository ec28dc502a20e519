#pragma once
// One plot of the chart, as a mapping of meters and km to the page, and the curves cut to it.

#include <cmath>
#include <optional>
#include <vector>

#include <QPolygonF>
#include <QRectF>

namespace draw {

// One plot: meters across, km up, linear from 0 or logarithmic.
struct ChartView {
    QRectF area;
    double xMin = 0, xMax = 1;
    double bottomKm = 0, topKm = 1;
    bool logarithmic = false;

    bool valid(double km) const { return !logarithmic || km > 0; }
    // The km on the axis's own scale; km must be valid.
    double scale(double km) const { return logarithmic ? std::log10(km) : km; }
    bool shows(double km) const { return valid(km) && km >= bottomKm && km <= topKm; }
    double x(double meters) const
    {
        return area.left() + (meters - xMin) / (xMax - xMin) * area.width();
    }
    double yOnScale(double s) const
    {
        const double low = scale(bottomKm);
        return area.bottom() - (s - low) / (scale(topKm) - low) * area.height();
    }
    QPointF map(double meters, double km) const { return {x(meters), yOnScale(scale(km))}; }
};

// The runs of consecutive points (index 0 is one meter), each as a polyline in the view's
// coordinates, cut where it leaves the view at its top or bottom; a point left out, or one the
// view's scale cannot show (0 km on a logarithmic one), ends a run.
std::vector<QPolygonF> visibleRuns(const ChartView &view,
                                   const std::vector<std::optional<double>> &points);

} // namespace draw
