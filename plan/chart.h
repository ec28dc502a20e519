#pragma once
// The planning chart: cable length against the number of meters for one cable.
//
// Every point is a result text of the length page for that number of meters, read back with
// the same conversion as a typed field, so the chart shows what the window shows. On the
// curves stand the regions in which a segment works at each rate, the places where the supply
// and a rate swap as the rule that limits, and, where asked, the planned number of meters and
// the planned length with the verdict on them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QList>
#include <QRectF>

class QIODevice;
class QPainter;

namespace plan {

// One curve: a value per number of meters 1..M, nullopt where the point is left out
// (the computation failed there, or the value is negative).
struct Curve {
    QString name;
    QColor colour;
    QList<qreal> dashes; // the pen's dash pattern in pen widths; empty: a solid line
    std::vector<std::optional<double>> points; // index 0 is one meter
};

// Where a segment works at one rate: below the supply and below the rate's length.
struct Region {
    QString name; // the rate, "2400 Bits/s"
    QColor colour;
    std::vector<std::optional<double>> top; // min(supply, rate's length) per N; nullopt: none
};

// A place where the supply curve and a rate's line swap order along N, so that the other rule
// limits from there on: the first number of meters of the new order.
struct Crossing {
    std::size_t rate = 0; // into bus::kRates
    int meters = 0;
    double km = 0; // the supply's length at those meters
};

// The horizontal axis's default and largest last number of meters.
inline constexpr int kDefaultChartMeters = 250;
inline constexpr int kMaxChartMeters = 100000;

struct ChartData {
    QString title;                       // "75 Ohm/km, 50 nF/km"
    char separator = '.';                // for the axis numbers
    int metersMax = kDefaultChartMeters; // the horizontal axis runs 1..metersMax
    std::vector<Curve> curves;           // supply, 300, 2400, 9600 Bit/s
    std::vector<Region> regions;         // 300, 2400, 9600 Bit/s: each inside the one before
    std::vector<Crossing> crossings;     // in the order of the rates, then of N
    std::optional<double> plannedKm;     // the planned length, drawn across the chart
    QString plannedText;                 // its label, or why there is no line
    std::optional<int> marker;           // the meters to mark
    std::optional<double> markerKm;      // the marker's point on its line
    QString markerText;                  // written beside the marker
};

// The supply rule's name in the legend and the report: "Versorgung (16 V)".
QString supplyName();

// Runs the length page for 1..metersMax meters with the cable's texts (metersMax is raised to
// the marker where that lies beyond it).
// The marker's label names the rule that limits and the highest rate:
//   without a length, the highest rate at which any cable of N meters has a length above
//   zero, the rule at that rate and its longest cable, the point on the marker's line;
//     chartData("75", "50", ',', 250, 50) -> "50 Zähler: bis 9600 Bits/s möglich, begrenzt
//     durch die Kapazität (höchstens 1 km)", point at 1 km
//   with a length, a text read like the count page's field: the verdict of plan::judgeSegment
//   on (R, C, N, L), the point at (N, L), and L as a line;
//     chartData("75", "50", ',', 250, 50, "2") -> "50 Zähler, 2 km: bis 2400 Bits/s möglich,
//     begrenzt durch die Versorgung (höchstens 2,844 km)", plannedText "geplant: 2 km"
//   a failure, or a length no rate allows, is said in the label in place of the rate:
//     "50 Zähler, 3 km: bei keiner Baudrate möglich, begrenzt durch die Versorgung (höchstens
//     2,844 km)"; "50 Zähler, 2.0 km: '2.0' n'est pas une valeur en virgule flottante
//     correcte."
// A length that is rejected draws no line, and plannedText holds the message.
ChartData chartData(const std::string &resistance, const std::string &capacitance, char separator,
                    int metersMax, std::optional<int> marker,
                    std::optional<std::string_view> length = std::nullopt);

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

ChartLayout layoutChart(const QRectF &frame, const ChartData &data);

// Paints the chart into frame, with a white background. Its text is at least kChartMinFontPixels
// high for a frame of kChartWidth: at least 7 pt where the chart is drawn 420 pt wide.
void paintChart(QPainter &painter, const QRectF &frame, const ChartData &data);

// The chart's size as an image or drawing, in pixels.
inline constexpr int kChartWidth = 900;
inline constexpr int kChartHeight = 580;
inline constexpr int kChartMinFontPixels = 16;

enum class ImageFormat { Svg, Png };

// Writes the chart as SVG or PNG to device. False where the image could not be made.
bool writeChart(const ChartData &data, ImageFormat format, QIODevice &device);

} // namespace plan
