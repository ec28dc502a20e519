// The diagram of a bus read back from its SVG: every segment's line in its lane, in its
// verdict's colour, the path to the farthest bold and joined from the master, the texts of each
// segment and of the bus; the PNG of the same painting at the same size, and the PDF's text; a
// view's part of a large bus painted as the whole painting has it, and nothing far outside it.

#include <map>
#include <vector>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "draw/bus_diagram.h"
#include "draw/page.h"
#include "draw/write_file.h"
#include "plan/bus_diagram.h"
#include "plan/bus_network.h"
#include "tests/plan/bus_rows.h"

namespace {

using bus_rows::row;
using plan::BusRow;

const std::vector<BusRow> kWorkedExample = bus_rows::workedExample();

plan::BusDiagram diagramOf(const std::vector<BusRow> &rows)
{
    return plan::busDiagram("Nord", rows, plan::judgeBus(rows, ','), ',');
}

QByteArray drawn(const plan::BusDiagram &diagram, draw::DiagramFormat format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(draw::writeBusDiagram(diagram, format, buffer));
    return buffer.data();
}

// A line of the SVG with the stroke its groups give it.
struct Line {
    QString stroke;
    double width;
    QPointF from, to;
};

struct Svg {
    std::vector<Line> lines;
    std::vector<std::pair<QString, QString>> texts; // fill, text
};

Svg readSvg(const QByteArray &bytes)
{
    Svg svg;
    QXmlStreamReader xml(bytes);
    std::vector<std::map<QString, QString>> groups{{}};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            std::map<QString, QString> attributes = groups.back();
            for (const auto &attribute : xml.attributes())
                attributes[attribute.name().toString()] = attribute.value().toString();
            if (xml.name() == QLatin1String("text")) {
                svg.texts.emplace_back(attributes["fill"], xml.readElementText());
                continue; // readElementText has read its end
            }
            groups.push_back(attributes);
            if (xml.name() == QLatin1String("polyline")) {
                const QStringList pairs = attributes["points"].split(' ', Qt::SkipEmptyParts);
                if (pairs.size() == 2) {
                    const QStringList a = pairs[0].split(','), b = pairs[1].split(',');
                    svg.lines.push_back({attributes["stroke"],
                                         attributes["stroke-width"].toDouble(),
                                         QPointF(a[0].toDouble(), a[1].toDouble()),
                                         QPointF(b[0].toDouble(), b[1].toDouble())});
                }
            }
        } else if (xml.isEndElement()) {
            groups.pop_back();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

QString colourName(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

std::vector<Line> linesOfWidth(const Svg &svg, double width)
{
    std::vector<Line> found;
    for (const Line &line : svg.lines)
        if (line.width == width)
            found.push_back(line);
    return found;
}

int count(const Svg &svg, const QString &text, const QString &fill = {})
{
    int n = 0;
    for (const auto &[shownFill, shown] : svg.texts)
        if (shown == text && (fill.isEmpty() || shownFill == fill))
            ++n;
    return n;
}

TEST(BusDiagram, DrawsEachSegmentWithItsFigures)
{
    const Svg svg = readSvg(drawn(diagramOf(kWorkedExample), draw::DiagramFormat::Svg));
    const QString green = colourName(draw::kWorksColour);
    for (const char *text :
         {"Bus Nord", "Master", "Stamm", "Ast A", "Ast B", "7,9875 V", "9,31875 V", "9,984375 V",
          "0,3 km, 0 Zähler", "0,15 km, 125 Zähler", "Kapazität: 316 nF, 250 Zähler"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(count(svg, text), 1);
    }
    EXPECT_EQ(count(svg, "71 Ohm/km, 120 nF/km"), 3);
    EXPECT_EQ(count(svg, "möglich bis 300 Bits/s", green), 3);

    // The trunk and Ast B (its branch down and along) bold; Ast A, which goes on in the
    // trunk's lane, thin.
    const std::vector<Line> bold = linesOfWidth(svg, draw::kFarthestPen);
    const std::vector<Line> thin = linesOfWidth(svg, draw::kSegmentPen);
    ASSERT_EQ(bold.size(), 3u);
    ASSERT_EQ(thin.size(), 1u);
    for (const Line &line : bold)
        EXPECT_EQ(line.stroke, green);
    EXPECT_EQ(thin[0].stroke, green);
    const Line &trunk = bold[0], &down = bold[1], &astB = bold[2];
    EXPECT_EQ(trunk.from.y(), trunk.to.y());
    EXPECT_EQ(down.from, trunk.to);        // from the trunk's far end
    EXPECT_EQ(down.from.x(), down.to.x()); // straight down
    EXPECT_GT(down.to.y(), down.from.y()); // to the next lane
    EXPECT_EQ(astB.from, down.to);
    EXPECT_EQ(astB.to.y(), astB.from.y());
    EXPECT_EQ(thin[0].from, trunk.to); // Ast A goes on from the trunk's end
    EXPECT_EQ(thin[0].to.y(), trunk.to.y());
    EXPECT_EQ(astB.to.x() - astB.from.x(), trunk.to.x() - trunk.from.x());
}

TEST(BusDiagram, DrawsAFailingBusInTheFailingColour)
{
    std::vector<BusRow> rows = kWorkedExample;
    rows[2].length = "1,5";
    const Svg svg = readSvg(drawn(diagramOf(rows), draw::DiagramFormat::Svg));
    const QString red = colourName(draw::kFailsColour);
    std::size_t segmentLines = 0;
    for (const Line &line : svg.lines) {
        if (line.width == draw::kFarthestPen || line.width == draw::kSegmentPen) {
            EXPECT_EQ(line.stroke, red);
            ++segmentLines;
        }
    }
    EXPECT_EQ(segmentLines, 4u);
    EXPECT_EQ(count(svg, "nicht möglich – Versorgung", red), 2);
    EXPECT_EQ(count(svg, "Versorgung: 27,95625 V über 16 V", red), 1);
}

TEST(BusDiagram, ThePictureAndThePdfOfTheSamePainting)
{
    const plan::BusDiagram diagram = diagramOf(kWorkedExample);
    const QImage image = QImage::fromData(drawn(diagram, draw::DiagramFormat::Png), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), draw::busDiagramSize(diagram).toSize());

    QTemporaryDir dir;
    const QString file = dir.filePath("bus.pdf");
    ASSERT_EQ(draw::writeFile(file.toStdString(),
                              [&](QIODevice &device) {
                                  return draw::writeBusDiagram(diagram, draw::DiagramFormat::Pdf,
                                                               device);
                              }),
              0);
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", file, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char *shown : {"Bus Nord", "Ast B", "9,984375 V", "Am weitesten: Ast B"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
}

TEST(BusDiagram, APictureTooLargeToHoldIsRefused)
{
    // 10,000 columns of a chain: some two million pixels wide, two GiB as an image.
    std::vector<BusRow> rows;
    for (int i = 0; i < 10000; ++i)
        rows.push_back(
            row("S" + std::to_string(i), i == 0 ? "" : "S" + std::to_string(i - 1), "0,001", "1"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(draw::writeBusDiagram(diagramOf(rows), draw::DiagramFormat::Png, buffer));
}

// A painting of the diagram at a view's scale: all of it, or the part shown.
QImage painted(const plan::BusDiagram &diagram, double scale, const QRectF &shown)
{
    const QSizeF size = draw::busDiagramSize(diagram) * scale;
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    draw::paintBusDiagram(painter, diagram, shown);
    return image;
}

TEST(BusDiagram, AViewsPartIsPaintedAsTheWholeAndNothingFarBelowIt)
{
    // Six risers, four floor runs off each: 30 segments in 24 lanes, a riser's four lanes each.
    std::vector<BusRow> rows;
    for (int riser = 0; riser < 6; ++riser) {
        const std::string name = "R" + std::to_string(riser);
        rows.push_back(row(name, riser == 0 ? "" : "R" + std::to_string(riser - 1), "0,01", "0"));
        for (int floor = 1; floor <= 4; ++floor)
            rows.push_back(row(name + "E" + std::to_string(floor), name, "0,002", "1"));
    }
    const plan::BusDiagram diagram = diagramOf(rows);
    ASSERT_EQ(diagram.lanes, 24u);
    struct Case {
        const char *name;
        double scale;
        QRect shown; // in pixels, as a paint event asks
    };
    const Case cases[] = {
        {"the top left at full size", 1, QRect(0, 0, 700, 500)},
        {"lanes in the middle at full size", 1, QRect(0, 900, 1500, 400)},
        {"a window's width at the least scale", 0.35, QRect(0, 200, 400, 150)},
        {"a strip cutting lanes and columns", 0.5, QRect(130, 333, 77, 91)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF shown(QPointF(c.shown.topLeft()) / c.scale, QSizeF(c.shown.size()) / c.scale);
        const QImage whole = painted(diagram, c.scale, QRectF());
        const QImage part = painted(diagram, c.scale, shown);
        EXPECT_EQ(part.copy(c.shown), whole.copy(c.shown));
        // The last riser's last three floor runs, in the bottom lanes, reach none of the parts:
        // the whole painting has them, the part's nothing there.
        const double lanesTop = 24 + 36 + 96 * double(diagram.lanes - 3) + 8;
        const QRect far(0, int(lanesTop * c.scale), whole.width(), int(96 * 3 * c.scale) - 8);
        QImage white(far.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_EQ(part.copy(far), white);
        EXPECT_NE(whole.copy(far), white);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
