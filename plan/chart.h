#pragma once
// The planning chart: cable length against the number of meters for one cable.
//
// Every point is a result text of the length page for that number of meters, read back with
// the same conversion as a typed field, so the chart shows what the window shows.

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QRectF>

class QIODevice;
class QPainter;

namespace plan {

// One curve: a value per number of meters 1..M, nullopt where the point is left out
// (the computation failed there, or the value is negative).
struct Curve {
    QString name;
    QColor colour;
    std::vector<std::optional<double>> points; // index 0 is one meter
};

// The horizontal axis's default and largest last number of meters.
inline constexpr int kDefaultChartMeters = 250;
inline constexpr int kMaxChartMeters = 100000;

struct ChartData {
    QString title;                              // "75 Ohm/km, 50 nF/km"
    char separator = '.';                       // for the axis numbers
    int metersMax = kDefaultChartMeters;        // the horizontal axis runs 1..metersMax
    std::vector<Curve> curves;                  // supply, 300, 2400, 9600 Bit/s
    std::vector<std::optional<double>> working; // the shaded 2400 Bit/s region's top edge
    std::optional<int> marker;                  // the meters to mark
    QString markerText;                         // written beside the marker
};

// The supply rule's name in the legend and the report: "Versorgung (16 V)".
QString supplyName();

// Runs the length page for 1..metersMax meters with the cable's texts.
ChartData chartData(const std::string &resistance, const std::string &capacitance, char separator,
                    int metersMax, std::optional<int> marker);

// Where the chart puts things inside a frame: the plot area and the axes' ranges.
struct ChartLayout {
    QRectF plot;
    double xMin = 0, xMax = 1; // meters at plot.left() and plot.right()
    double yMax = 1;           // km at plot.top(); plot.bottom() is 0 km
    double yTick = 1;          // spacing of the horizontal grid lines
    double xTick = 1;

    QPointF map(double meters, double km) const;
};

ChartLayout layoutChart(const QRectF &frame, const ChartData &data);

// Paints the chart into frame, with a white background.
void paintChart(QPainter &painter, const QRectF &frame, const ChartData &data);

// The chart's size as an image or drawing, in pixels.
inline constexpr int kChartWidth = 900;
inline constexpr int kChartHeight = 580;

enum class ImageFormat { Svg, Png };

// Writes the chart as SVG or PNG to device. False where the image could not be made.
bool writeChart(const ChartData &data, ImageFormat format, QIODevice &device);

} // namespace plan
