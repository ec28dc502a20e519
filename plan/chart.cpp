#include "plan/chart.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include "bus/conversions.h"
#include "plan/page_answer.h"

namespace plan {

namespace {

// A result as the chart shows it: read back from its text, left out where it is negative or
// was not written.
std::optional<double> shownValue(const PageAnswer &answer, bus::Field field, char separator)
{
    const auto value = answer.value(field, separator);
    if (!value || *value < 0)
        return std::nullopt;
    return static_cast<double>(*value);
}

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

QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString axisNumber(double value, char separator)
{
    // Ticks are multiples of a round step; 15 digits hide the binary error of the product.
    return QString::fromStdString(bus::FloatToStr(static_cast<bus::Extended>(value), separator));
}

QFont chartFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The runs of consecutive points, each as a polyline cut where it leaves the frame's top.
std::vector<QPolygonF> visibleRuns(const ChartLayout &layout,
                                   const std::vector<std::optional<double>> &points)
{
    std::vector<QPolygonF> runs;
    QPolygonF run;
    const auto flush = [&] {
        if (!run.isEmpty())
            runs.push_back(run);
        run.clear();
    };
    std::optional<QPointF> previous; // in data units
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i]) {
            flush();
            previous.reset();
            continue;
        }
        const QPointF point(static_cast<double>(i + 1), *points[i]);
        const bool inside = point.y() <= layout.yMax;
        if (previous) {
            const bool wasInside = previous->y() <= layout.yMax;
            if (wasInside != inside) {
                // Where the segment crosses the top edge.
                const double t = (layout.yMax - previous->y()) / (point.y() - previous->y());
                const double x = previous->x() + t * (point.x() - previous->x());
                run << layout.map(x, layout.yMax);
                if (!inside)
                    flush();
            }
        }
        if (inside)
            run << layout.map(point.x(), point.y());
        previous = point;
    }
    flush();
    return runs;
}

} // namespace

QString supplyName()
{
    return QStringLiteral("Versorgung (%1 V)")
        .arg(QString::fromStdString(bus::FloatToStr(bus::kSupplyVolts, ',')));
}

ChartData chartData(const std::string &resistance, const std::string &capacitance, char separator,
                    int metersMax, std::optional<int> marker)
{
    ChartData data;
    data.title = QString::fromStdString(resistance) + QStringLiteral(" Ohm/km, ") +
                 QString::fromStdString(capacitance) + QStringLiteral(" nF/km");
    data.separator = separator;
    data.metersMax = std::max(metersMax, marker.value_or(1));
    data.curves.push_back({supplyName(), QColor(0xb0, 0x20, 0x20), {}});
    const QColor rateColours[] = {QColor(0x20, 0x50, 0xc0), QColor(0x10, 0x80, 0x30),
                                  QColor(0xd0, 0x80, 0x00)};
    for (std::size_t r = 0; r < bus::kRates.size(); ++r)
        data.curves.push_back({qtText(bus::kRates[r].label), rateColours[r], {}});
    const bus::Field curveFields[] = {bus::Field::Edit4, bus::kRates[0].length,
                                      bus::kRates[1].length, bus::kRates[2].length};
    PageAnswer answer;
    for (int n = 1; n <= data.metersMax; ++n) {
        const std::string meters = bus::IntToStr(n);
        answer.run(bus::kLengthPage, {resistance, capacitance, meters}, separator);
        for (std::size_t c = 0; c < data.curves.size(); ++c)
            data.curves[c].points.push_back(shownValue(answer, curveFields[c], separator));
        data.working.push_back(shownValue(answer, bus::Field::Edit17, separator));
        if (marker && n == *marker) {
            data.marker = n;
            const auto summary = answer.find(bus::Field::Edit17);
            data.markerText =
                QStringLiteral("%1 Zähler: %2")
                    .arg(n)
                    .arg(summary ? qtText(*summary) + " km" : qtText(answer.outcome().message));
        }
    }
    return data;
}

QPointF ChartLayout::map(double meters, double km) const
{
    const double x = plot.left() + (meters - xMin) / (xMax - xMin) * plot.width();
    const double y = plot.bottom() - km / yMax * plot.height();
    return {x, y};
}

ChartLayout layoutChart(const QRectF &frame, const ChartData &data)
{
    ChartLayout layout;
    layout.plot = frame.adjusted(78, 56, -24, -92);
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
    layout.yTick = niceStep(top / 8);
    layout.yMax = std::ceil(top / layout.yTick) * layout.yTick;
    return layout;
}

void paintChart(QPainter &painter, const QRectF &frame, const ChartData &data)
{
    const ChartLayout layout = layoutChart(frame, data);
    const QRectF &plot = layout.plot;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(frame, Qt::white);

    // Title and axis names.
    painter.setPen(Qt::black);
    painter.setFont(chartFont(17, true));
    const QRectF titleBox(frame.left() + 10, frame.top() + 10, frame.width() - 20, 28);
    painter.drawText(
        titleBox, Qt::AlignCenter,
        QFontMetricsF(painter.font()).elidedText(data.title, Qt::ElideRight, titleBox.width()));
    painter.setFont(chartFont(13));
    painter.drawText(QRectF(plot.left(), plot.bottom() + 32, plot.width(), 22), Qt::AlignCenter,
                     QStringLiteral("Anzahl der Zähler"));
    painter.save();
    painter.translate(frame.left() + 18, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -11, plot.height(), 22), Qt::AlignCenter,
                     QStringLiteral("Kabellänge [km]"));
    painter.restore();

    // The region in which a segment works at 2400 Bit/s: below the supply and the 2400 line.
    QColor shade = data.curves.at(2).colour;
    shade.setAlpha(48);
    for (const QPolygonF &run : visibleRuns(layout, data.working)) {
        if (run.size() < 2)
            continue;
        QPolygonF area = run;
        area.prepend(QPointF(run.first().x(), plot.bottom()));
        area.append(QPointF(run.last().x(), plot.bottom()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawPolygon(area);
    }
    painter.setBrush(Qt::NoBrush);

    // Grid and tick labels.
    painter.setFont(chartFont(12));
    const QPen grid(QColor(0xd8, 0xd8, 0xd8), 1);
    for (int i = 0; i * layout.yTick <= layout.yMax + layout.yTick / 1000; ++i) {
        const double km = i * layout.yTick;
        const QPointF at = layout.map(layout.xMin, km);
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), at.y()), QPointF(plot.right(), at.y()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(plot.left() - 64, at.y() - 9, 58, 18),
                         Qt::AlignRight | Qt::AlignVCenter, axisNumber(km, data.separator));
    }
    for (int i = 0; i * layout.xTick <= layout.xMax + layout.xTick / 1000; ++i) {
        const double meters = layout.xMin + i * layout.xTick;
        const QPointF at = layout.map(meters, 0);
        painter.setPen(grid);
        painter.drawLine(QPointF(at.x(), plot.top()), QPointF(at.x(), plot.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(at.x() - 40, plot.bottom() + 6, 80, 18), Qt::AlignCenter,
                         axisNumber(meters, data.separator));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(plot);

    // The four curves.
    for (const Curve &curve : data.curves) {
        painter.setPen(QPen(curve.colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QPolygonF &run : visibleRuns(layout, curve.points)) {
            if (run.size() > 1)
                painter.drawPolyline(run);
            else
                painter.drawPoint(run.first());
        }
    }

    // The planned number of meters.
    if (data.marker) {
        const double n = *data.marker;
        const auto &value = data.working.at(static_cast<std::size_t>(n - 1));
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawLine(layout.map(n, 0), QPointF(layout.map(n, 0).x(), plot.top()));
        QPointF label = QPointF(layout.map(n, 0).x() + 6, plot.top() + 18);
        if (value && *value <= layout.yMax) {
            const QPointF at = layout.map(n, *value);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(at, 4, 4);
            painter.setBrush(Qt::NoBrush);
            label = at + QPointF(8, -8);
        }
        painter.setPen(Qt::black);
        painter.setFont(chartFont(13, true));
        const QRectF box(label.x(), label.y() - 16, 260, 20);
        painter.drawText(box.right() > plot.right() ? box.translated(-box.width() - 16, 0) : box,
                         box.right() > plot.right() ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter,
                         data.markerText);
    }

    // Legend, one row under the axis name, so that it never hides a curve.
    painter.setFont(chartFont(12));
    const QFontMetricsF metrics(painter.font());
    const auto entryWidth = [&](const QString &name) {
        return 36 + metrics.horizontalAdvance(name) + 24;
    };
    const QString workingName = QStringLiteral("Arbeitsbereich 2400 Bits/s");
    double width = entryWidth(workingName);
    for (const Curve &curve : data.curves)
        width += entryWidth(curve.name);
    double x = plot.center().x() - width / 2;
    const double y = plot.bottom() + 70;
    for (const Curve &curve : data.curves) {
        painter.setPen(QPen(curve.colour, 2.2));
        painter.drawLine(QPointF(x, y), QPointF(x + 28, y));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x + 36, y + metrics.ascent() / 2 - 1), curve.name);
        x += entryWidth(curve.name);
    }
    painter.fillRect(QRectF(x, y - 6, 28, 12), shade);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x + 36, y + metrics.ascent() / 2 - 1), workingName);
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
        svg.setTitle(data.title);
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

} // namespace plan
