// The chart's curves, read back from the SVG through the axes, against the core's results;
// and the PNG, drawn by the same painting function.

#include <cmath>
#include <map>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "bus/computations.h"
#include "bus/conversions.h"
#include "plan/chart.h"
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
QByteArray drawn(const plan::ChartData &data, plan::ImageFormat format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(plan::writeChart(data, format, buffer));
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

TEST(Chart, SvgCurvesMapBackToTheCore)
{
    const plan::ChartData data = plan::chartData("75", "50", ',', 250, 50);
    const auto lines = polylinesByStroke(drawn(data, plan::ImageFormat::Svg));
    const plan::ChartLayout layout =
        plan::layoutChart(QRectF(0, 0, plan::kChartWidth, plan::kChartHeight), data);

    const bus::Field fields[] = {bus::Field::Edit4, bus::Field::Edit13, bus::Field::Edit14,
                                 bus::Field::Edit15};
    for (std::size_t c = 0; c < data.curves.size(); ++c) {
        SCOPED_TRACE(data.curves[c].name.toStdString());
        const auto found = lines.find(data.curves[c].colour.name());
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
    const QImage image = QImage::fromData(
        drawn(plan::chartData("75", "50", ',', 250, 50), plan::ImageFormat::Png), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(plan::kChartWidth, plan::kChartHeight));
    // The supply curve's colour appears somewhere.
    bool supplyDrawn = false;
    for (int y = 0; y < image.height() && !supplyDrawn; ++y)
        for (int x = 0; x < image.width() && !supplyDrawn; ++x)
            supplyDrawn = image.pixelColor(x, y) == QColor(0xb0, 0x20, 0x20);
    EXPECT_TRUE(supplyDrawn);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
