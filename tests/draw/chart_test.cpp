// The chart's curves, regions, planned length, crossings and labels, read back from the SVG
// through the axes, against the core's results; the PNG, drawn by the same painting function;
// and the chart's text in the report's PDF.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "bus/computations.h"
#include "bus/conversions.h"
#include "draw/chart.h"
#include "draw/chart_labels.h"
#include "draw/report.h"
#include "draw/write_file.h"
#include "plan/chart_data.h"
#include "plan/master_catalogue.h"
#include "plan/segment_report.h"
#include "tests/support/recording_sink.h"

namespace {

// The length page's result for one field at N meters, as a number.
double coreValue(int meters, bus::Field field)
{
    testing_support::RecordingSink sink;
    const std::string n = bus::IntToStr(meters);
    bus::cableLength({"75", "50", n}, ',', sink);
    for (const auto &[written, text] : sink.writes) {
        if (written == field)
            return static_cast<double>(bus::StrToFloat(text, ','));
    }
    ADD_FAILURE() << "field not written";
    return 0;
}

// The chart as the bytes of an image.
QByteArray drawn(const plan::ChartData &data, draw::ImageFormat format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(draw::writeChart(data, format, buffer));
    return buffer.data();
}

// The points of every polyline, by the stroke colour of its group.
std::map<QString, QList<QPointF>> polylinesByStroke(const QByteArray &svg)
{
    std::map<QString, QList<QPointF>> lines;
    QXmlStreamReader xml(svg);
    QList<QString> strokes{QString()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString stroke = xml.attributes().value("stroke").toString();
            strokes.push_back(stroke.isEmpty() ? strokes.back() : stroke);
            if (xml.name() == QLatin1String("polyline")) {
                const auto pairs =
                    xml.attributes().value("points").toString().split(' ', Qt::SkipEmptyParts);
                for (const QString &pair : pairs) {
                    const auto xy = pair.split(',');
                    lines[strokes.back()].push_back(QPointF(xy[0].toDouble(), xy[1].toDouble()));
                }
            }
        } else if (xml.isEndElement()) {
            strokes.pop_back();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return lines;
}

// One drawn element of the SVG with the attributes it has from its groups and its own.
struct Element {
    QString tag;
    std::map<QString, QString> attributes;
    QString text; // of a <text>

    QString operator[](const QString &name) const
    {
        const auto found = attributes.find(name);
        return found == attributes.end() ? QString() : found->second;
    }
    double number(const QString &name) const { return (*this)[name].toDouble(); }
};

std::vector<Element> elements(const QByteArray &svg)
{
    std::vector<Element> drawnElements;
    QXmlStreamReader xml(svg);
    std::vector<std::map<QString, QString>> groups{{}};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            std::map<QString, QString> attributes = groups.back();
            for (const auto &attribute : xml.attributes())
                attributes[attribute.name().toString()] = attribute.value().toString();
            groups.push_back(attributes);
            const QString tag = xml.name().toString();
            if (tag == QLatin1String("text")) {
                drawnElements.push_back({tag, attributes, xml.readElementText()});
                groups.pop_back();
            } else if (tag != QLatin1String("g")) {
                drawnElements.push_back({tag, attributes, {}});
            }
        } else if (xml.isEndElement()) {
            groups.pop_back();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return drawnElements;
}

// The vertices of a path's "M x,y L x,y ..." outline.
QList<QPointF> pathVertices(const QString &d)
{
    QList<QPointF> vertices;
    static const QRegularExpression pair(QStringLiteral("(-?[0-9.]+),(-?[0-9.]+)"));
    for (auto match = pair.globalMatch(d); match.hasNext();) {
        const auto m = match.next();
        vertices.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return vertices;
}

const QRectF kFrame(0, 0, draw::kChartWidth, draw::kChartHeight);

TEST(Chart, SvgCurvesMapBackToTheCore)
{
    const plan::ChartData data = plan::chartData("75", "50", ',', 250, 50);
    const auto lines = polylinesByStroke(drawn(data, draw::ImageFormat::Svg));
    const draw::ChartLayout layout =
        draw::layoutChart(QRectF(0, 0, draw::kChartWidth, draw::kChartHeight), data);

    const bus::Field fields[] = {bus::Field::Edit4, bus::Field::Edit13, bus::Field::Edit14,
                                 bus::Field::Edit15};
    for (std::size_t c = 0; c < data.curves.size(); ++c) {
        SCOPED_TRACE(data.curves[c].name);
        const auto found = lines.find(draw::curveStyle(data.curves[c]).colour.name());
        ASSERT_NE(found, lines.end());
        int compared = 0;
        for (const int n : {20, 50, 99, 200, 250}) {
            const double value = coreValue(n, fields[c]);
            if (value < 0 || value > layout.yMax)
                continue; // left out, or outside the frame
            // The vertex drawn for N meters: nearest in x, then its height read off the axis.
            const double x = layout.map(n, 0).x();
            const QPointF *vertex = nullptr;
            for (const QPointF &p : found->second)
                if (!vertex || std::abs(p.x() - x) < std::abs(vertex->x() - x))
                    vertex = &p;
            ASSERT_NE(vertex, nullptr);
            EXPECT_NEAR(vertex->x(), x, 0.01) << n;
            const double km =
                (layout.plot.bottom() - vertex->y()) / layout.plot.height() * layout.yMax;
            EXPECT_NEAR(layout.map(n, km).y(), layout.map(n, value).y(), 1.0) << n;
            ++compared;
        }
        EXPECT_GT(compared, 0); // at least one of the N lies inside the frame
    }
}

TEST(Chart, NegativeLengthsAreLeftOut)
{
    // At 9600 Bit/s the length turns negative beyond 100 meters: no vertex lies below the axis.
    const plan::ChartData data = plan::chartData("75", "50", ',', 250, std::nullopt);
    const auto &points = data.curves.at(3).points;
    EXPECT_TRUE(points.at(98).has_value());   // 99 meters
    EXPECT_TRUE(points.at(99).has_value());   // 100 meters: 0 km
    EXPECT_FALSE(points.at(100).has_value()); // 101 meters
}

TEST(Chart, PngIsDrawn)
{
    const plan::ChartData data = plan::chartData("75", "50", ',', 250, 50);
    const QImage image = QImage::fromData(drawn(data, draw::ImageFormat::Png), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(draw::kChartWidth, draw::kChartHeight));
    // The supply curve's colour appears somewhere.
    bool supplyDrawn = false;
    for (int y = 0; y < image.height() && !supplyDrawn; ++y)
        for (int x = 0; x < image.width() && !supplyDrawn; ++x)
            supplyDrawn = image.pixelColor(x, y) == draw::curveStyle(data.curves[0]).colour;
    EXPECT_TRUE(supplyDrawn);
}

TEST(Chart, CurvesDifferByDashPattern)
{
    const plan::ChartData data = plan::chartData("75", "50", ',', 250, std::nullopt);
    const auto drawnElements = elements(drawn(data, draw::ImageFormat::Svg));
    std::vector<QString> patterns; // "" for a solid line
    for (const plan::Curve &curve : data.curves) {
        SCOPED_TRACE(curve.name);
        const auto line = std::find_if(drawnElements.begin(), drawnElements.end(), [&](auto &e) {
            return e.tag == QLatin1String("polyline") &&
                   e["stroke"] == draw::curveStyle(curve).colour.name();
        });
        ASSERT_NE(line, drawnElements.end());
        patterns.push_back((*line)["stroke-dasharray"]);
    }
    EXPECT_EQ(patterns[0], QString()); // the supply: solid
    for (std::size_t i = 0; i < patterns.size(); ++i)
        for (std::size_t j = i + 1; j < patterns.size(); ++j)
            EXPECT_NE(patterns[i], patterns[j]) << i << " " << j;
}

// Each rate's region reaches up to the shorter of the supply and the rate's length: at 50
// meters 2,844 km at 300 and 2400 Bit/s (the supply), 1 km at 9600 Bit/s (the capacitance).
TEST(Chart, EachRateRegionReachesItsLimit)
{
    const plan::ChartData data = plan::chartData("75", "50", ',', 250, std::nullopt);
    const draw::ChartLayout layout = draw::layoutChart(kFrame, data);
    const auto drawnElements = elements(drawn(data, draw::ImageFormat::Svg));
    const double expectedKm[] = {2.844, 2.844, 1};
    for (std::size_t r = 0; r < data.regions.size(); ++r) {
        SCOPED_TRACE(data.regions[r].name);
        const auto area = std::find_if(drawnElements.begin(), drawnElements.end(), [&](auto &e) {
            return e.tag == QLatin1String("path") &&
                   e["fill"] == draw::rateStyle(data.regions[r].rate).colour.name();
        });
        ASSERT_NE(area, drawnElements.end());
        const QPointF at = layout.map(50, expectedKm[r]);
        const auto vertices = pathVertices((*area)["d"]);
        EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(), [&](const QPointF &v) {
            return std::abs(v.x() - at.x()) < 0.01 && std::abs(v.y() - at.y()) < 0.01;
        }));
    }
}

TEST(Chart, PlannedLengthIsALineAtItsHeight)
{
    struct Case {
        const char *name;
        int metersMax;
        const char *length;
        double km;
        bool lowPlot;
        std::string label;
    };
    const Case cases[] = {
        {"2 km", 250, "2", 2, false, "geplant: 2 km"},
        // Where the low plot is drawn, a length in its range crosses it too.
        {"0,5 km beside 100000 meters", 100000, "0,5", 0.5, true, "geplant: 0,5 km"},
        // Above the curves' range, up to four times it, the axis is raised to the length; the
        // supply then lies in the bottom twentieth (10 km) over most of the axis.
        {"50 km", 250, "50", 50, true, "geplant: 50 km"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::ChartData data = plan::chartData("75", "50", ',', c.metersMax, 50, c.length);
        ASSERT_TRUE(data.plannedKm.has_value());
        EXPECT_EQ(*data.plannedKm, c.km);
        EXPECT_EQ(data.plannedText, c.label);
        const draw::ChartLayout layout = draw::layoutChart(kFrame, data);
        EXPECT_EQ(!layout.lowPlot.isEmpty(), c.lowPlot);
        std::vector<double> heights; // of the black lines across the plot
        for (const Element &e : elements(drawn(data, draw::ImageFormat::Svg))) {
            if (e.tag != QLatin1String("polyline") || e["stroke"] != QLatin1String("#000000"))
                continue;
            const auto ends = pathVertices(e["points"]);
            if (ends.size() == 2 && ends[0].y() == ends[1].y() &&
                std::abs(ends[0].x() - layout.plot.left()) < 0.01 &&
                std::abs(ends[1].x() - layout.plot.right()) < 0.01)
                heights.push_back(ends[0].y());
        }
        std::vector<double> expected{layout.map(0, c.km).y()};
        if (c.lowPlot && c.km <= layout.lowTopKm)
            expected.push_back(layout.mapLow(0, c.km).y());
        ASSERT_EQ(heights.size(), expected.size());
        for (std::size_t i = 0; i < heights.size(); ++i)
            EXPECT_NEAR(heights[i], expected[i], 0.01);
    }
}

// Where the supply and a rate's length swap order along N, worked out by hand from the rules:
// at 300 Bit/s 20,317 > 19,86 km at 7 meters, 17,777 <= 19,84 at 8; 0,143 <= 0,16 at 992,
// 0,143 > 0,14 at 993; at 2400 Bit/s 5,688 > 5,5 at 25, 5,47 <= 5,48 at 26; 0,519 <= 0,52 at
// 274, 0,517 > 0,5 at 275; at 9600 Bit/s the capacitance limits at every N.
TEST(Chart, CrossingsAreMarkedWithTheirMeterCounts)
{
    const plan::ChartData data = plan::chartData("75", "50", ',', 1000, std::nullopt);
    std::vector<std::pair<std::size_t, int>> found;
    for (const plan::Crossing &crossing : data.crossings)
        found.emplace_back(crossing.rate, crossing.meters);
    const std::vector<std::pair<std::size_t, int>> expected{{0, 8}, {0, 993}, {1, 26}, {1, 275}};
    EXPECT_EQ(found, expected);

    // Each is a circle on the supply curve, in the low plot where the length is below 1 km,
    // with its count beside it.
    const draw::ChartLayout layout = draw::layoutChart(kFrame, data);
    ASSERT_FALSE(layout.lowPlot.isEmpty());
    const auto drawnElements = elements(drawn(data, draw::ImageFormat::Svg));
    for (const auto &[rate, meters] : expected) {
        SCOPED_TRACE(meters);
        const double km = coreValue(meters, bus::Field::Edit4);
        const QPointF at = km < 1 ? layout.mapLow(meters, km) : layout.map(meters, km);
        EXPECT_TRUE(std::any_of(drawnElements.begin(), drawnElements.end(), [&](auto &e) {
            return e.tag == QLatin1String("circle") && e["fill"] == QLatin1String("#ffffff") &&
                   std::abs(e.number("cx") - at.x()) < 0.01 &&
                   std::abs(e.number("cy") - at.y()) < 0.01;
        }));
        const QString label = QStringLiteral("%1 Zähler").arg(meters);
        EXPECT_TRUE(std::any_of(drawnElements.begin(), drawnElements.end(),
                                [&](auto &e) { return e.text == label; }));
    }
}

// With many meters the supply's short lengths are read off the low plot's logarithmic axis:
// at 50000 meters its 0,002 km, at 1500 meters its 0,094 km.
TEST(Chart, ShortLengthsReadBackFromTheLowPlot)
{
    const plan::ChartData data = plan::chartData("75", "50", ',', 100000, std::nullopt);
    const draw::ChartLayout layout = draw::layoutChart(kFrame, data);
    ASSERT_FALSE(layout.lowPlot.isEmpty());
    EXPECT_EQ(layout.lowTopKm, 1);
    QList<QPointF> low; // the supply's vertices in the low plot
    for (const Element &e : elements(drawn(data, draw::ImageFormat::Svg)))
        if (e.tag == QLatin1String("polyline") &&
            e["stroke"] == draw::curveStyle(data.curves[0]).colour.name())
            for (const QPointF &p : pathVertices(e["points"]))
                if (layout.lowPlot.contains(p))
                    low.push_back(p);
    for (const int n : {1500, 50000}) {
        SCOPED_TRACE(n);
        const double x = layout.mapLow(n, 1).x();
        const auto vertex = std::min_element(low.begin(), low.end(), [&](auto &a, auto &b) {
            return std::abs(a.x() - x) < std::abs(b.x() - x);
        });
        ASSERT_NE(vertex, low.end());
        // Read off the axis: the decades are evenly spaced from lowBottomKm up.
        const double decades = std::log10(layout.lowTopKm / layout.lowBottomKm);
        const double km =
            layout.lowBottomKm * std::pow(10.0, (layout.lowPlot.bottom() - vertex->y()) /
                                                    layout.lowPlot.height() * decades);
        EXPECT_NEAR(km / coreValue(n, bus::Field::Edit4), 1, 0.01);
    }
    // With few meters there is no need of it.
    EXPECT_TRUE(draw::layoutChart(kFrame, plan::chartData("75", "50", ',', 250, std::nullopt))
                    .lowPlot.isEmpty());
}

// Spread evenly, the spread supply is a curve of its own beside the far end's (5,577 against
// 2,844 km at 50 meters), bounds the regions, and swaps with the rates where it crosses them:
// at 300 Bit/s 20,317 > 19,74 km at 13 meters, 18,962 <= 19,72 at 14.
TEST(Chart, SpreadSupplyIsACurveOfItsOwn)
{
    const plan::SegmentRules even{plan::Distribution::Even, {}};
    const plan::ChartData data = plan::chartData("75", "50", ',', 250, 50, "2", even);
    ASSERT_EQ(data.curves.size(), 5u);
    const plan::Curve &spread = data.curves.back();
    EXPECT_EQ(spread.kind, plan::CurveKind::SpreadSupply);
    EXPECT_EQ(spread.name, "Versorgung (16 V, verteilt)");
    EXPECT_EQ(spread.points.at(49), 5.577);
    EXPECT_EQ(data.curves[0].points.at(49), 2.844);
    EXPECT_EQ(data.regions[0].top.at(49), 5.577);
    EXPECT_EQ(data.regions[1].top.at(49), 5);
    EXPECT_EQ(data.crossings.at(0).rate, 0u);
    EXPECT_EQ(data.crossings.at(0).meters, 14);
    EXPECT_EQ(data.crossings.at(0).km, 18.962);
    EXPECT_EQ(data.markerText, "50 Zähler, 2 km: bis 2400 Bits/s möglich, begrenzt durch die "
                               "Kapazität (höchstens 5 km)");
    // Drawn in a style of its own, named in the legend.
    const auto drawnElements = elements(drawn(data, draw::ImageFormat::Svg));
    std::set<QString> patterns;
    for (const plan::Curve &curve : data.curves) {
        SCOPED_TRACE(curve.name);
        const auto line = std::find_if(drawnElements.begin(), drawnElements.end(), [&](auto &e) {
            return e.tag == QLatin1String("polyline") &&
                   e["stroke"] == draw::curveStyle(curve).colour.name();
        });
        ASSERT_NE(line, drawnElements.end());
        patterns.insert((*line)["stroke"] + (*line)["stroke-dasharray"]);
    }
    EXPECT_EQ(patterns.size(), data.curves.size());
    EXPECT_TRUE(std::any_of(drawnElements.begin(), drawnElements.end(), [](auto &e) {
        return e.text == QStringLiteral("Versorgung (16 V, verteilt)");
    }));
}

// The master's capacity is a line at its meters, beyond which no region reaches; the marker
// names it where N is beyond it.
TEST(Chart, MasterCapacityIsALineThatEndsTheRegions)
{
    const plan::SegmentRules master{plan::Distribution::End, 40};
    const plan::ChartData data = plan::chartData("75", "50", ',', 250, 50, std::nullopt, master);
    EXPECT_EQ(data.masterUnitLoads, 40);
    EXPECT_EQ(data.masterText, "Master: 40 Lasteinheiten");
    EXPECT_EQ(data.markerText, "50 Zähler: bei keiner Baudrate möglich: der Master speist nur 40 "
                               "Lasteinheiten");
    for (const plan::Region &region : data.regions) {
        EXPECT_TRUE(region.top.at(39).has_value()) << region.name;  // 40 meters
        EXPECT_FALSE(region.top.at(40).has_value()) << region.name; // 41 meters
    }
    const draw::ChartLayout layout = draw::layoutChart(kFrame, data);
    const double x = layout.map(40, 0).x();
    const auto drawnElements = elements(drawn(data, draw::ImageFormat::Svg));
    EXPECT_TRUE(std::any_of(drawnElements.begin(), drawnElements.end(), [&](auto &e) {
        if (e.tag != QLatin1String("polyline") || e["stroke"] != QLatin1String("#55007a"))
            return false;
        const auto ends = pathVertices(e["points"]);
        return ends.size() == 2 && std::abs(ends[0].x() - x) < 0.01 &&
               std::abs(ends[1].x() - x) < 0.01 &&
               std::abs(ends[0].y() - layout.plot.bottom()) < 0.01 &&
               std::abs(ends[1].y() - layout.plot.top()) < 0.01;
    }));
    EXPECT_TRUE(std::any_of(drawnElements.begin(), drawnElements.end(), [](auto &e) {
        return e.text == QStringLiteral("Master: 40 Lasteinheiten");
    }));
    // Without the segment's own rules, none of it.
    const plan::ChartData plain = plan::chartData("75", "50", ',', 250, 50);
    EXPECT_FALSE(plain.masterUnitLoads.has_value());
    EXPECT_EQ(plain.curves.size(), 4u);
    EXPECT_EQ(draw::layoutChart(kFrame, plain).plot,
              draw::layoutChart(kFrame, data).plot.adjusted(0, 0, 0, 24));
}

// The marker's label, for N alone and on a planned length, and where it is drawn: whole,
// and every text of the chart inside the image.
TEST(Chart, MarkerLabelNamesRuleAndRateAndStaysInside)
{
    const std::string longText = std::string(300, '7') + "x";
    struct Case {
        const char *name;
        std::string resistance;
        int metersMax;
        int meters;
        std::optional<std::string_view> length;
        std::string label;
        std::optional<double> pointKm;
    };
    const Case cases[] = {
        {"N alone: the highest rate at which any cable is possible", "75", 250, 50, std::nullopt,
         "50 Zähler: bis 9600 Bits/s möglich, begrenzt durch die Kapazität (höchstens 1 km)", 1},
        // 300 meters leave 0 km at 2400 Bit/s: a cable of no length is still a segment.
        {"N alone, a rate that leaves 0 km", "75", 250, 300, std::nullopt,
         "300 Zähler: bis 2400 Bits/s möglich, begrenzt durch die Kapazität (höchstens 0 km)", 0},
        {"N alone, no rate leaves a length", "75", 250, 1500, std::nullopt,
         "1500 Zähler: bei keiner Baudrate möglich: die Kapazität lässt keine Länge zu",
         std::nullopt},
        {"a planned segment: the verdict's highest rate", "75", 250, 50, "2",
         "50 Zähler, 2 km: bis 2400 Bits/s möglich, begrenzt durch die Versorgung (höchstens "
         "2,844 km)",
         2},
        {"a planned segment that works at 300 Bit/s only", "75", 250, 10, "10",
         "10 Zähler, 10 km: bis 300 Bits/s möglich, begrenzt durch die Versorgung (höchstens "
         "14,222 km)",
         10},
        {"a planned segment that works at no rate", "75", 250, 50, "3",
         "50 Zähler, 3 km: bei keiner Baudrate möglich, begrenzt durch die Versorgung "
         "(höchstens 2,844 km)",
         3},
        {"a rejected length", "75", 250, 50, "2.0",
         "50 Zähler, 2.0 km: '2.0' n'est pas une valeur en virgule flottante correcte.",
         std::nullopt},
        {"a rejected resistance at the right end", "abc", 250, 250, std::nullopt,
         "250 Zähler: 'abc' n'est pas une valeur en virgule flottante correcte.", std::nullopt},
        {"a typed text of 300 characters", longText, 250, 250, "2",
         "250 Zähler, 2 km: '" + longText + "' n'est pas une valeur en virgule flottante correcte.",
         2},
        // The file stays well-formed XML, its title too.
        {"markup in a typed text", "<a&b>", 250, 5, std::nullopt,
         "5 Zähler: '<a&b>' n'est pas une valeur en virgule flottante correcte.", std::nullopt},
        {"tiny R beside 100000 meters", "0,0001", 100000, 100000, std::nullopt,
         "100000 Zähler: bei keiner Baudrate möglich: die Kapazität lässt keine Länge zu",
         std::nullopt},
    };
    const auto withoutSpaces = [](QString text) {
        return text.remove(QRegularExpression(QStringLiteral("\\s")));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::ChartData data =
            plan::chartData(c.resistance, "50", ',', c.metersMax, c.meters, c.length);
        EXPECT_EQ(data.markerText, c.label);
        EXPECT_EQ(data.markerKm, c.pointKm);

        QString bold; // the marker's label, its lines one after the other
        for (const Element &e : elements(drawn(data, draw::ImageFormat::Svg))) {
            if (e.tag != QLatin1String("text"))
                continue;
            QFont font(e["font-family"]);
            font.setPixelSize(e["font-size"].toInt());
            font.setBold(e["font-weight"] == QLatin1String("700"));
            const QFontMetricsF metrics(font);
            // The title is the only other bold text, and the only one at 20 px.
            if (font.bold() && font.pixelSize() == draw::kChartMinFontPixels)
                bold += e.text;
            // Every text at least the least size, and whole inside the image.
            EXPECT_GE(font.pixelSize(), draw::kChartMinFontPixels) << e.text.toStdString();
            if (e.text.startsWith(QStringLiteral("Kabellänge")))
                continue; // the vertical axis name, drawn turned
            const QRectF box(e.number("x"), e.number("y") - metrics.ascent(),
                             metrics.horizontalAdvance(e.text), metrics.height());
            EXPECT_TRUE(kFrame.contains(box)) << e.text.toStdString();
        }
        EXPECT_EQ(bold.size() > 0 ? withoutSpaces(bold) : QString(),
                  withoutSpaces(QString::fromStdString(c.label)));
    }
}

// A text too long for its lines keeps its start and its end (a typed argument has no bound).
TEST(Chart, LabelTooLongForItsLinesLosesItsMiddle)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(draw::kChartMinFontPixels);
    EXPECT_EQ(draw::wrappedLines(QStringLiteral("50 Zähler"), font, 1000, 1),
              QStringList{QStringLiteral("50 Zähler")});
    const QString text =
        QStringLiteral("<") + QString(5000, QLatin1Char('7')) + QStringLiteral(">");
    const QStringList lines = draw::wrappedLines(text, font, 300, 3);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.front().startsWith(QLatin1String("<777")));
    EXPECT_TRUE(lines.back().endsWith(QLatin1String("777>")));
    EXPECT_TRUE(lines.join(QString()).contains(QChar(0x2026)));
    const QFontMetricsF metrics(font);
    for (const QString &line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), 300);
}

// Whether a piece of the polyline passes through the box, sampled finely along each piece.
bool covers(const QRectF &box, const QPolygonF &line)
{
    for (qsizetype i = 1; i < line.size(); ++i)
        for (int k = 0; k <= 200; ++k)
            if (box.contains(line[i - 1] + (line[i] - line[i - 1]) * (k / 200.0)))
                return true;
    return false;
}

// A label moves off the curves to the first place that covers none, and never onto a label.
TEST(Chart, LabelsKeepOffTheCurves)
{
    const QRectF bounds(0, 0, 800, 500);
    const QPointF anchor(400, 250);
    struct Case {
        const char *name;
        std::vector<QPolygonF> curves;
        bool firstPlace; // the label stays right of and above its point, a gap away
    };
    const Case cases[] = {
        {"no curve: right and above", {}, true},
        {"a curve right and above: another place",
         {QPolygonF{QPointF(380, 235), QPointF(800, 235)}},
         false},
        {"curves above and below: moved away",
         {QPolygonF{QPointF(0, 235), QPointF(800, 235)},
          QPolygonF{QPointF(0, 265), QPointF(800, 265)}},
         false},
        {"a curve rising through the point and its first place",
         {QPolygonF{QPointF(300, 480), QPointF(400, 250), QPointF(800, 0)}},
         false},
        {"a curve of many points in one pixel",
         [] {
             QPolygonF dense;
             for (int i = 0; i <= 100000; ++i)
                 dense << QPointF(380 + i * 0.004, 235);
             return std::vector<QPolygonF>{dense};
         }(),
         false},
    };
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(draw::kChartMinFontPixels);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(800, 500, QImage::Format_RGB32);
        QPainter painter(&image);
        draw::ChartLabels labels(painter);
        const QRectF other(420, 290, 60, 20); // a label placed before
        labels.keepClear(other);
        for (const QPolygonF &curve : c.curves)
            labels.keepOff(curve);
        const QRectF box = labels.put(QStringLiteral("60 Zähler"), anchor, bounds, font, 300);
        EXPECT_TRUE(bounds.contains(box));
        EXPECT_FALSE(box.intersects(other));
        for (const QPolygonF &curve : c.curves)
            EXPECT_FALSE(covers(box, curve));
        EXPECT_EQ(box.left() == anchor.x() + 8 && box.bottom() == anchor.y() - 8, c.firstPlace);
    }
}

// A named master's supply curve: the longest cable within its budget for each N, falling
// faster than the window's 16 V where its internal resistance takes a share; the master named
// in the legend and the title. The window's own entry draws the window's chart.
TEST(Chart, NamedMasterDrawsItsBudgetsSupply)
{
    const auto loaded = plan::loadMasterCatalogue({});
    const auto &catalogue = std::get<plan::MasterCatalogue>(loaded);
    const plan::MasterEntry *w60 = catalogue.find("Relay W60");
    ASSERT_NE(w60, nullptr);
    const plan::ChartData window = plan::chartData("71", "120", ',', 100, 60);
    const plan::ChartData standard =
        plan::chartData("71", "120", ',', 100, 60, std::nullopt, {}, {catalogue.defaultMaster()});
    EXPECT_EQ(standard.curves[0].points, window.curves[0].points);
    EXPECT_EQ(standard.title, window.title);
    EXPECT_EQ(standard.markerText, window.markerText);

    const plan::ChartData data =
        plan::chartData("71", "120", ',', 100, 60, std::nullopt, {}, {w60});
    EXPECT_EQ(data.title, "71 Ohm/km, 120 nF/km, Master Relay W60");
    EXPECT_EQ(data.curves[0].name, "Versorgung (Master Relay W60)");
    // 60 meters: (25,5 - 12 - 15 x 0,09) / 0,09 / 71 -> 1,901 km; 1 meter: (13,5 - 15 x
    // 0,0015) / 0,0015 / 71 -> 126,549 km.
    EXPECT_EQ(data.curves[0].points[59], 1.901);
    EXPECT_EQ(data.curves[0].points[0], 126.549);
    // Its unit loads end the regions: beyond 60 meters none.
    EXPECT_EQ(data.masterUnitLoads, 60);
    EXPECT_TRUE(data.regions[0].top[59].has_value());
    EXPECT_FALSE(data.regions[0].top[60].has_value());
    // The budget falls with N beside the 16 V: the ratio of the two curves shrinks.
    const auto ratio = [&](std::size_t at) {
        return *data.curves[0].points[at] / *window.curves[0].points[at];
    };
    EXPECT_GT(ratio(0), ratio(59));
    // The window's capacitance rule at 9600 Bits/s, as the W60 has none of its own.
    EXPECT_EQ(data.markerText, "60 Zähler: bis 9600 Bits/s möglich, begrenzt durch die Kapazität "
                               "(höchstens 0,333 km)");
    // On 1,9 km its budget limits: the verdict of the plant's row on that master.
    EXPECT_EQ(
        plan::chartData("71", "120", ',', 100, 60, "1,9", plan::SegmentRules{}, {w60}).markerText,
        "60 Zähler, 1,9 km: bis 2400 Bits/s möglich, begrenzt durch die Versorgung "
        "(höchstens 1,901 km)");
    EXPECT_EQ(
        plan::chartData("71", "120", ',', 100, 60, "1,91", plan::SegmentRules{}, {w60}).markerText,
        "60 Zähler, 1,91 km: bei keiner Baudrate möglich, begrenzt durch die Versorgung "
        "(höchstens 1,901 km)");
}

// Drawn into the report's 420 pt frame, the chart's smallest text is at least 9 pt.
// pdftotext gives each word's box, whose height is the font's size times the same factor for
// every word of a font: the report's 10 pt rows give the factor.
TEST(Chart, TextInThePdfIsAtLeast9Points)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("report.pdf");
    ASSERT_EQ(
        draw::writeFile(
            file.toStdString(),
            [](QIODevice &device) {
                return draw::writeReport(plan::reportSegment({"75", "50", "50", "2"}, ','), device);
            }),
        0);
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox", file, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString boxes = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    double smallest = 1e9, tenPoints = 0;
    QString smallestWord;
    for (auto match = word.globalMatch(boxes); match.hasNext();) {
        const auto m = match.next();
        const double height = m.captured(2).toDouble() - m.captured(1).toDouble();
        if (m.captured(3) == QLatin1String("Kabelwiderstand"))
            tenPoints = height;
        if (height < smallest) {
            smallest = height;
            smallestWord = m.captured(3);
        }
    }
    ASSERT_GT(tenPoints, 0);
    EXPECT_TRUE(boxes.contains("geplant:")); // the chart drawn with the planned length
    // The boxes are given to a thousandth of a point.
    EXPECT_GE(smallest / tenPoints * 10, 8.99) << smallestWord.toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
