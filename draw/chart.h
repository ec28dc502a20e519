#pragma once
// Drawing the planning chart of plan/chart_data.h: where its parts go in a frame, its painting
// into any QPainter (the SVG and PNG files here, the PDF reports elsewhere) and its image
// files. It paints the data it is handed and computes nothing of the plan.

#include <cstddef>

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

#include "plan/chart_data.h"

class QIODevice;
class QPainter;

namespace draw {

// The colour and dash pattern of a curve (a palette that stays apart for the common kinds of
// colour blindness, and dashes that tell the curves apart in greyscale too); a rate's region
// is shaded in its curve's colour.
struct CurveStyle {
    QColor colour;
    QList<qreal> dashes; // in pen widths; empty: a solid line
};
const CurveStyle &curveStyle(const plan::Curve &curve);
const CurveStyle &rateStyle(std::size_t rate); // into bus::kRates

// Where the chart puts things inside a frame: the plot area and the axes' ranges.
struct ChartLayout {
    QRectF plot;
    double xMin = 0, xMax = 1; // meters at plot.left() and plot.right()
    double yMax = 1;           // km at plot.top(); plot.bottom() is 0 km
    double yTick = 1;          // spacing of the horizontal grid lines
    double xTick = 1;
    // Where the supply lies in the plot's bottom twentieth (below 1 km for the usual cables)
    // over two thirds of the meters, as it does when N is large, a second plot under it shows
    // that band on a logarithmic axis, with the same meters across: in whole decades from the
    // supply's shortest length there (1 m at the least) to its longest. Empty where there is
    // none.
    QRectF lowPlot;
    double lowTopKm = 1;        // km at lowPlot.top(), a power of ten
    double lowBottomKm = 0.001; // km at lowPlot.bottom(), a power of ten

    QPointF map(double meters, double km) const;
    QPointF mapLow(double meters, double km) const; // km > 0
};

ChartLayout layoutChart(const QRectF &frame, const plan::ChartData &data);

// Paints the chart into frame, with a white background, its text kChartMinFontPixels high.
void paintChart(QPainter &painter, const QRectF &frame, const plan::ChartData &data);

// The chart's size as an image or drawing, in pixels.
inline constexpr int kChartWidth = 900;
inline constexpr int kChartHeight = 580;
inline constexpr int kChartMinFontPixels = 16;
// The narrowest frame the chart is laid out in: its plot keeps room beside the axis numbers,
// and its legend's rows break where they are wider.
inline constexpr int kChartMinLayoutWidth = 480;

// Paints the chart into target so that its text is textHeight of the painter's units high:
// laid out in a frame of target's size divided by textHeight / kChartMinFontPixels, and scaled
// into target. A target narrower than kChartMinLayoutWidth at that size gets the chart laid
// out that wide and its text smaller.
//   a target of 450 x 290 px, textHeight 12 -> laid out in 600 x 386.7, text 12 px high
//   a target of 300 x 200 px, textHeight 12 -> laid out in 480 x 320, text 10 px high
void paintChartScaled(QPainter &painter, const QRectF &target, const plan::ChartData &data,
                      double textHeight);

enum class ImageFormat { Svg, Png };

// Writes the chart as SVG or PNG to device. False where the image could not be made.
bool writeChart(const plan::ChartData &data, ImageFormat format, QIODevice &device);

} // namespace draw
