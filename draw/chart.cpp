#include "draw/chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <QFontMetricsF>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "bus/conversions.h"
#include "draw/chart_labels.h"
#include "draw/chart_view.h"
#include "draw/typeset.h"

namespace draw {

using plan::ChartData;
using plan::Crossing;
using plan::Curve;
using plan::Region;

namespace {

// The share of the horizontal axis over which the supply must lie in the main plot's bottom
// band before the band gets a plot of its own: with few meters on the axis the band is a
// corner of the plot, with many it holds most of the supply curve.
constexpr double kLowShare = 2.0 / 3.0;
// The band: lengths below a twentieth of the main plot's range, in whole decades.
constexpr double kBandFraction = 1.0 / 20;
constexpr double kLowDecadesMost = 6;
constexpr double kLowestKm = 0.001; // the supply's lengths are whole metres
constexpr double kLowHeight = 110;
constexpr double kLowGap = 28; // between the two plots, with the lower one's caption

constexpr int kTitlePixels = 20;
constexpr int kTextPixels = kChartMinFontPixels;
constexpr double kCurveWidth = 2.4;
constexpr int kRegionAlpha = 40;
// The master's capacity: a line of its own colour, apart from the curves' palette.
constexpr QColor kMasterColour{0x55, 0x00, 0x7a};

// The round step (1, 2, 2.5 or 5 times a power of ten) nearest above a rough spacing.
double niceStep(double rough)
{
    if (!(rough > 0))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / power;
    const double nice = fraction <= 1     ? 1
                        : fraction <= 2   ? 2
                        : fraction <= 2.5 ? 2.5
                        : fraction <= 5   ? 5
                                          : 10;
    return nice * power;
}

QString axisNumber(double value, char separator)
{
    // Ticks are multiples of a round step; 15 digits hide the binary error of the product.
    return QString::fromStdString(bus::FloatToStr(static_cast<bus::Extended>(value), separator));
}

QFont chartFont(int pixels, bool bold = false)
{
    return documentFont(pixels, bold);
}

using View = ChartView;

View mainView(const ChartLayout &layout)
{
    return {layout.plot, layout.xMin, layout.xMax, 0, layout.yMax, false};
}

View lowView(const ChartLayout &layout)
{
    return {layout.lowPlot, layout.xMin, layout.xMax, layout.lowBottomKm, layout.lowTopKm, true};
}

// The views the chart draws: the main plot, and the low one where there is one.
std::vector<View> views(const ChartLayout &layout)
{
    std::vector<View> all{mainView(layout)};
    if (!layout.lowPlot.isEmpty())
        all.push_back(lowView(layout));
    return all;
}

QPen curvePen(const Curve &curve)
{
    const CurveStyle &style = curveStyle(curve);
    QPen pen(style.colour, kCurveWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (!style.dashes.isEmpty()) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(style.dashes);
    }
    return pen;
}

QColor regionShade(const Region &region)
{
    QColor shade = rateStyle(region.rate).colour;
    shade.setAlpha(kRegionAlpha);
    return shade;
}

void paintRegions(QPainter &painter, const View &view, const ChartData &data)
{
    painter.setPen(Qt::NoPen);
    for (const Region &region : data.regions) {
        // A region reaches above the view where its top does: it fills the view up there.
        std::vector<std::optional<double>> top = region.top;
        for (auto &km : top)
            if (km && view.valid(*km))
                km = std::min(*km, view.topKm);
        painter.setBrush(regionShade(region));
        for (const QPolygonF &run : visibleRuns(view, top)) {
            if (run.size() < 2)
                continue;
            QPolygonF area = run;
            area.prepend(QPointF(run.first().x(), view.area.bottom()));
            area.append(QPointF(run.last().x(), view.area.bottom()));
            painter.drawPolygon(area);
        }
    }
    painter.setBrush(Qt::NoBrush);
}

void paintGrid(QPainter &painter, const View &view, const ChartLayout &layout, char separator,
               bool xNumbers)
{
    const QPen grid(QColor(0xd8, 0xd8, 0xd8), 1);
    const QPen fine(QColor(0xec, 0xec, 0xec), 1);
    painter.setFont(chartFont(kTextPixels));
    const auto horizontal = [&](double km, bool labelled) {
        const double y = view.map(view.xMin, km).y();
        painter.setPen(labelled ? grid : fine);
        painter.drawLine(QPointF(view.area.left(), y), QPointF(view.area.right(), y));
        if (!labelled)
            return;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - 11, view.area.left() - 6, 22),
                         Qt::AlignRight | Qt::AlignVCenter, axisNumber(km, separator));
    };
    if (view.logarithmic) {
        const auto first = static_cast<int>(std::lround(std::log10(view.bottomKm)));
        const auto last = static_cast<int>(std::lround(std::log10(view.topKm)));
        for (int power = first; power <= last; ++power) {
            const double decade = std::pow(10.0, power);
            horizontal(decade, true);
            for (int m = 2; m <= 9 && decade * m < view.topKm; ++m)
                horizontal(decade * m, false);
        }
    } else {
        for (int i = 0; i * layout.yTick <= layout.yMax + layout.yTick / 1000; ++i)
            horizontal(i * layout.yTick, true);
    }
    for (int i = 0; i * layout.xTick <= layout.xMax + layout.xTick / 1000; ++i) {
        const double meters = layout.xMin + i * layout.xTick;
        const double x = view.x(meters);
        painter.setPen(grid);
        painter.drawLine(QPointF(x, view.area.top()), QPointF(x, view.area.bottom()));
        if (!xNumbers)
            continue;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x - 60, view.area.bottom() + 4, 120, 20), Qt::AlignCenter,
                         axisNumber(meters, separator));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(view.area);
}

void paintCurves(QPainter &painter, const View &view, const ChartData &data)
{
    for (const Curve &curve : data.curves) {
        painter.setPen(curvePen(curve));
        for (const QPolygonF &run : visibleRuns(view, curve.points)) {
            if (run.size() > 1)
                painter.drawPolyline(run);
            else
                painter.drawPoint(run.first());
        }
    }
}

// The view in which a length is shown best: the low one where it is below the main one's band.
const View *viewFor(const std::vector<View> &all, double km)
{
    if (all.size() > 1 && all[1].shows(km) && km < all[1].topKm)
        return &all[1];
    return all[0].shows(km) ? &all[0] : nullptr;
}

QRectF around(QPointF at, double radius)
{
    return {at.x() - radius, at.y() - radius, 2 * radius, 2 * radius};
}

// A row of the legend: each entry a sample and a name, centred under the plot.
struct LegendEntry {
    QString name;
    std::function<void(QPainter &, const QRectF &)> sample; // draws into a 28 x 12 box
};

double legendWidth(const QFontMetricsF &metrics, const LegendEntry &entry)
{
    return (entry.sample ? 36 : 0) + metrics.horizontalAdvance(entry.name) + 22;
}

void paintLegendRow(QPainter &painter, const std::vector<LegendEntry> &entries, double centre,
                    double y)
{
    painter.setFont(chartFont(kTextPixels));
    const QFontMetricsF metrics(painter.font());
    const auto width = [&](const LegendEntry &entry) { return legendWidth(metrics, entry); };
    double total = -22;
    for (const LegendEntry &entry : entries)
        total += width(entry);
    double x = centre - total / 2;
    for (const LegendEntry &entry : entries) {
        double textX = x;
        if (entry.sample) {
            entry.sample(painter, QRectF(x, y - 6, 28, 12));
            textX += 36;
        }
        painter.setPen(Qt::black);
        painter.drawText(QPointF(textX, y + metrics.ascent() / 2 - 1), entry.name);
        x += width(entry);
    }
}

QPen masterPen()
{
    return QPen(kMasterColour, 2, Qt::SolidLine, Qt::FlatCap);
}

// The legend's rows: the window's rules, the segment's own, the regions; a row wider than
// width is broken into as many as it needs.
std::vector<std::vector<LegendEntry>> legendRows(const ChartData &data, double width)
{
    std::vector<LegendEntry> curves, own;
    for (const Curve &curve : data.curves) {
        (curve.kind == plan::CurveKind::SpreadSupply ? own : curves)
            .push_back({qtText(curve.name), [&curve](QPainter &p, const QRectF &box) {
                            p.setPen(curvePen(curve));
                            p.drawLine(QPointF(box.left(), box.center().y()),
                                       QPointF(box.right(), box.center().y()));
                        }});
    }
    if (data.masterUnitLoads) {
        own.push_back({QStringLiteral("Master"), [](QPainter &p, const QRectF &box) {
                           p.setPen(masterPen());
                           p.drawLine(QPointF(box.center().x(), box.top()),
                                      QPointF(box.center().x(), box.bottom()));
                       }});
    }
    // Each region lies inside the wider ones, so its sample shows their shades on top of
    // each other as the plot does.
    std::vector<LegendEntry> regions{{QStringLiteral("Arbeitsbereich:"), {}}};
    for (std::size_t r = 0; r < data.regions.size(); ++r) {
        regions.push_back(
            {qtText(data.regions[r].name), [&data, r](QPainter &p, const QRectF &box) {
                 for (std::size_t w = 0; w <= r; ++w)
                     p.fillRect(box, regionShade(data.regions[w]));
             }});
    }
    const QFontMetricsF metrics(chartFont(kTextPixels));
    std::vector<std::vector<LegendEntry>> rows;
    for (std::vector<LegendEntry> *group : {&curves, &own, &regions}) {
        double used = -22;
        bool fresh = true;
        for (LegendEntry &entry : *group) {
            const double wide = legendWidth(metrics, entry);
            if (fresh || used + wide > width) {
                rows.emplace_back();
                used = -22;
            }
            fresh = false;
            used += wide;
            rows.back().push_back(std::move(entry));
        }
    }
    return rows;
}

// The room under the plot: the axis numbers and name, then a row of the legend each.
double roomBelow(const ChartData &data, const QRectF &frame)
{
    return 52 + 24 * static_cast<double>(legendRows(data, frame.width() - 20).size());
}

void paintLegend(QPainter &painter, const ChartData &data, const QRectF &frame, double centre,
                 double y)
{
    for (const std::vector<LegendEntry> &row : legendRows(data, frame.width() - 20)) {
        paintLegendRow(painter, row, centre, y);
        y += 24;
    }
}

// The chart's title and the axes' names.
void paintTitles(QPainter &painter, const QRectF &frame, const ChartLayout &layout,
                 const std::vector<View> &all, const ChartData &data)
{
    const View &main = all.front();
    const View &lowest = all.back();
    painter.setPen(Qt::black);
    painter.setFont(chartFont(kTitlePixels, true));
    const QRectF titleBox(frame.left() + 10, frame.top() + 8, frame.width() - 20, 30);
    painter.drawText(titleBox, Qt::AlignCenter,
                     QFontMetricsF(painter.font())
                         .elidedText(qtText(data.title), Qt::ElideMiddle, titleBox.width()));
    painter.setFont(chartFont(kTextPixels));
    painter.drawText(QRectF(lowest.area.left(), lowest.area.bottom() + 26, lowest.area.width(), 22),
                     Qt::AlignCenter, QStringLiteral("Anzahl der Zähler"));
    painter.save();
    const double axisHeight = lowest.area.bottom() - main.area.top();
    painter.translate(frame.left() + 17, main.area.top() + axisHeight / 2);
    painter.rotate(-90);
    painter.drawText(QRectF(-axisHeight / 2, -11, axisHeight, 22), Qt::AlignCenter,
                     QStringLiteral("Kabellänge [km]"));
    painter.restore();
    if (all.size() > 1) {
        painter.drawText(QRectF(main.area.left(), main.area.bottom(), main.area.width(), kLowGap),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Unter %1 km, logarithmisch:")
                             .arg(axisNumber(layout.lowTopKm, data.separator)));
    }
}

// A crossing's label, put once every mark is drawn.
struct CrossingLabel {
    QString text;
    QPointF at;
    const View *view;
};

// Where the marks stand, for their labels.
struct Marks {
    std::vector<CrossingLabel> crossings;
    bool plannedDrawn = false;
    std::optional<QPointF> markerPoint; // the planned point in the main view
    std::optional<double> masterX;      // the master's line in the main view
};

// The points where a curve crosses the planned length, each in the view that shows it best.
std::vector<CrossingLabel> paintCrossings(QPainter &painter, const std::vector<View> &all,
                                          const ChartData &data, ChartLabels &labels)
{
    std::vector<CrossingLabel> crossingLabels;
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    for (const Crossing &crossing : data.crossings) {
        if (const View *view = viewFor(all, crossing.km)) {
            const QPointF at = view->map(crossing.meters, crossing.km);
            painter.drawEllipse(at, 5, 5);
            labels.keepClear(around(at, 6));
            crossingLabels.push_back({QStringLiteral("%1 Zähler").arg(crossing.meters), at, view});
        }
    }
    painter.setBrush(Qt::NoBrush);
    return crossingLabels;
}

// The planned length across every view that holds it; whether one does.
bool paintPlanned(QPainter &painter, const std::vector<View> &all, const ChartData &data)
{
    const bool plannedDrawn =
        data.plannedKm && std::any_of(all.begin(), all.end(), [&](const View &view) {
            return view.shows(*data.plannedKm);
        });
    QPen plannedPen(Qt::black, 1.6);
    plannedPen.setDashPattern({8, 3});
    painter.setPen(plannedPen);
    for (const View &view : all) {
        if (data.plannedKm && view.shows(*data.plannedKm)) {
            const double y = view.map(0, *data.plannedKm).y();
            painter.drawLine(QPointF(view.area.left(), y), QPointF(view.area.right(), y));
        }
    }
    return plannedDrawn;
}

// The planned number of meters: its line through every view, its point where one shows it; the
// point in the main view.
std::optional<QPointF> paintMarker(QPainter &painter, const std::vector<View> &all,
                                   const ChartData &data, ChartLabels &labels)
{
    std::optional<QPointF> markerPoint;
    if (!data.marker)
        return markerPoint;
    const double n = *data.marker;
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    for (const View &view : all)
        painter.drawLine(QPointF(view.x(n), view.area.bottom()),
                         QPointF(view.x(n), view.area.top()));
    if (!data.markerKm)
        return markerPoint;
    for (const View &view : all) {
        if (!view.shows(*data.markerKm))
            continue;
        const QPointF at = view.map(n, *data.markerKm);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(Qt::black);
        painter.drawEllipse(at, 5, 5);
        painter.setBrush(Qt::NoBrush);
        labels.keepClear(around(at, 6));
        if (&view == &all.front())
            markerPoint = at;
    }
    return markerPoint;
}

// The master's capacity: no segment of more meters works, whatever its cable. Its line's place
// in the main view, where that shows it.
std::optional<double> paintMaster(QPainter &painter, const std::vector<View> &all,
                                  const ChartData &data)
{
    const View &main = all.front();
    if (!data.masterUnitLoads || *data.masterUnitLoads < main.xMin ||
        *data.masterUnitLoads > main.xMax)
        return std::nullopt;
    painter.setPen(masterPen());
    for (const View &view : all)
        painter.drawLine(QPointF(view.x(*data.masterUnitLoads), view.area.bottom()),
                         QPointF(view.x(*data.masterUnitLoads), view.area.top()));
    return main.x(*data.masterUnitLoads);
}

// The labels, the marker's first: it is the one that must be read.
void putLabels(ChartLabels &labels, const View &main, const ChartData &data, const Marks &marks)
{
    if (data.marker) {
        const QPointF anchor =
            marks.markerPoint.value_or(QPointF(main.x(*data.marker), main.area.top() + 24));
        // Two lines of a shorter width leave the curves beside the point more often than one
        // line across the plot would.
        labels.put(qtText(data.markerText), anchor, main.area, chartFont(kTextPixels, true),
                   main.area.width() * 0.6);
    }
    // The planned length beside its line at the right end; one the chart cannot show, or a
    // rejected text's message, in the top corner, unless the marker's label says it already.
    const QFont font = chartFont(kTextPixels);
    if (marks.plannedDrawn && main.shows(*data.plannedKm)) {
        labels.put(qtText(data.plannedText), main.map(main.xMax, *data.plannedKm), main.area, font,
                   main.area.width() / 2, ChartLabels::Beside::Left);
    } else if (data.plannedKm) {
        labels.put(qtText(data.plannedText) + QStringLiteral(" (außerhalb des Diagramms)"),
                   main.area.topRight(), main.area, font, main.area.width() / 2,
                   ChartLabels::Beside::Corner);
    } else if (!data.plannedText.empty() && !data.marker) {
        labels.put(qtText(data.plannedText), main.area.topRight(), main.area, font,
                   main.area.width() / 2, ChartLabels::Beside::Corner);
    }
    if (marks.masterX) {
        labels.put(qtText(data.masterText), QPointF(*marks.masterX, main.area.top() + 2), main.area,
                   font, main.area.width() / 3);
    } else if (data.masterUnitLoads) {
        labels.put(qtText(data.masterText) + QStringLiteral(" (außerhalb des Diagramms)"),
                   main.area.topRight(), main.area, font, main.area.width() / 2,
                   ChartLabels::Beside::Corner);
    }
    for (const CrossingLabel &label : marks.crossings)
        labels.put(label.text, label.at, label.view->area, font, label.view->area.width());
}

} // namespace

const CurveStyle &rateStyle(std::size_t rate)
{
    static const std::array<CurveStyle, 3> styles{{
        {QColor(0x00, 0x72, 0xb2), {7, 3}},             // 300 Bit/s: dashes
        {QColor(0x00, 0x9e, 0x73), {7, 2.5, 1.5, 2.5}}, // 2400 Bit/s: dash and dot
        {QColor(0xcc, 0x79, 0xa7), {2, 1.5}},           // 9600 Bit/s: dots
    }};
    return styles.at(rate);
}

const CurveStyle &curveStyle(const Curve &curve)
{
    static const CurveStyle supply{QColor(0xd5, 0x5e, 0x00), {}};                // solid
    static const CurveStyle spread{QColor(0xe6, 0x9f, 0x00), {12, 2.5, 2, 2.5}}; // long and short
    switch (curve.kind) {
    case plan::CurveKind::Supply:
        return supply;
    case plan::CurveKind::SpreadSupply:
        return spread;
    case plan::CurveKind::Rate:
        break;
    }
    return rateStyle(curve.rate);
}

QPointF ChartLayout::map(double meters, double km) const
{
    return mainView(*this).map(meters, km);
}

QPointF ChartLayout::mapLow(double meters, double km) const
{
    return lowView(*this).map(meters, km);
}

ChartLayout layoutChart(const QRectF &frame, const ChartData &data)
{
    ChartLayout layout;
    layout.xMin = 0;
    layout.xTick = niceStep(data.metersMax / 5.0);
    layout.xMax = std::ceil(data.metersMax / layout.xTick) * layout.xTick;

    // Up to the longest cable at 300 Bit/s: the range in which a segment can work at all.
    double top = 0;
    for (const auto &point : data.curves.at(1).points)
        top = std::max(top, point.value_or(0));
    if (!(top > 0)) {
        for (const auto &curve : data.curves)
            for (const auto &point : curve.points)
                top = std::max(top, point.value_or(0));
    }
    if (!(top > 0))
        top = 1;
    // The planned length is raised into the range, unless it would press the curves into
    // less than a quarter of the height.
    if (data.plannedKm && *data.plannedKm > top && *data.plannedKm <= 4 * top)
        top = *data.plannedKm;
    layout.yTick = niceStep(top / 8);
    layout.yMax = std::ceil(top / layout.yTick) * layout.yTick;

    // Room for the widest number at each axis, so that none is cut at the frame's edge.
    const QFontMetricsF metrics(chartFont(kTextPixels));
    double widest = 0;
    for (int i = 0; i * layout.yTick <= layout.yMax + layout.yTick / 1000; ++i)
        widest = std::max(widest,
                          metrics.horizontalAdvance(axisNumber(i * layout.yTick, data.separator)));
    const double last = metrics.horizontalAdvance(axisNumber(layout.xMax, data.separator));
    const double left = std::max(78.0, 40 + widest);
    const double right = std::max(24.0, last / 2 + 4);
    layout.plot = frame.adjusted(left, 48, -right, -roomBelow(data, frame));

    // The band of lengths below a twentieth of the range, rounded up to a decade: where the
    // supply spends most of the axis in it, the low plot shows the supply's lengths there, in
    // whole decades from its shortest (1 m at the least) to its longest.
    const double band = std::pow(10.0, std::ceil(std::log10(layout.yMax * kBandFraction)));
    const auto &supply = data.curves.at(0).points;
    std::size_t inBand = 0;
    double longest = 0, shortest = band;
    for (const auto &km : supply) {
        if (!km || !(*km < band))
            continue;
        ++inBand;
        longest = std::max(longest, *km);
        if (*km > 0)
            shortest = std::min(shortest, *km);
    }
    if (longest > 0 &&
        static_cast<double>(inBand) >= kLowShare * static_cast<double>(supply.size())) {
        const auto decade = [](double km, auto round) {
            return std::pow(10.0, round(std::log10(km)));
        };
        layout.lowTopKm = std::min(band, decade(longest, [](double e) { return std::ceil(e); }));
        layout.lowBottomKm =
            std::max({kLowestKm, decade(shortest, [](double e) { return std::floor(e); }),
                      layout.lowTopKm / std::pow(10.0, kLowDecadesMost)});
        if (!(layout.lowBottomKm < layout.lowTopKm))
            layout.lowBottomKm = layout.lowTopKm / 10;
        layout.lowPlot = layout.plot;
        layout.lowPlot.setTop(layout.plot.bottom() - kLowHeight);
        layout.plot.setBottom(layout.lowPlot.top() - kLowGap);
    }
    return layout;
}

void paintChart(QPainter &painter, const QRectF &frame, const ChartData &data)
{
    const ChartLayout layout = layoutChart(frame, data);
    const std::vector<View> all = views(layout);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(frame, Qt::white);
    paintTitles(painter, frame, layout, all, data);
    for (const View &view : all) {
        paintRegions(painter, view, data);
        paintGrid(painter, view, layout, data.separator, &view == &all.back());
        paintCurves(painter, view, data);
    }
    ChartLabels labels(painter);
    for (const View &view : all)
        for (const Curve &curve : data.curves)
            for (const QPolygonF &run : visibleRuns(view, curve.points))
                labels.keepOff(run);
    Marks marks;
    marks.crossings = paintCrossings(painter, all, data, labels);
    marks.plannedDrawn = paintPlanned(painter, all, data);
    marks.markerPoint = paintMarker(painter, all, data, labels);
    marks.masterX = paintMaster(painter, all, data);
    putLabels(labels, all.front(), data, marks);
    paintLegend(painter, data, frame, all.back().area.center().x(), all.back().area.bottom() + 62);
    painter.restore();
}

void paintChartScaled(QPainter &painter, const QRectF &target, const ChartData &data,
                      double textHeight)
{
    if (!(target.width() > 0) || !(target.height() > 0))
        return;
    double scale = textHeight / kChartMinFontPixels;
    // Too narrow for the legend at that size: the chart gets the narrowest frame, smaller.
    if (!(scale > 0) || target.width() / scale < kChartMinLayoutWidth)
        scale = target.width() / kChartMinLayoutWidth;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    paintChart(painter, QRectF(0, 0, target.width() / scale, target.height() / scale), data);
    painter.restore();
}

bool writeChart(const ChartData &data, ImageFormat format, QIODevice &device)
{
    const QRectF frame(0, 0, kChartWidth, kChartHeight);
    if (format == ImageFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        svg.setSize(QSize(kChartWidth, kChartHeight));
        svg.setViewBox(frame);
        svg.setResolution(96);
        // The generator writes the title into the file as it is given, markup and all.
        svg.setTitle(qtText(data.title).toHtmlEscaped());
        QPainter painter(&svg);
        paintChart(painter, frame, data);
        return painter.end();
    }
    QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintChart(painter, frame, data);
    }
    return image.save(&device, "PNG");
}

} // namespace draw
