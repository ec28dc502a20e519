#include "draw/bus_diagram.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "draw/page.h"
#include "draw/typeset.h"

namespace draw {

namespace {

constexpr double kEdge = 24;        // around everything
constexpr double kTitleHeight = 36; // the title and the space under it
constexpr double kMasterWidth = 72;
constexpr double kColumnWidth = 210;
constexpr double kLaneHeight = 96;
constexpr double kLineAbove = 22; // from a lane's top to its line
constexpr double kTextPixels = 11;
constexpr double kTitlePixels = 16;
constexpr double kTextStep = 14; // between the lines of text under a segment
constexpr double kFiguresGap = 12;

double laneY(std::size_t lane)
{
    return kEdge + kTitleHeight + static_cast<double>(lane) * kLaneHeight + kLineAbove;
}

double columnX(std::size_t column)
{
    return kEdge + kMasterWidth + static_cast<double>(column) * kColumnWidth;
}

double figuresTop(const plan::BusDiagram &diagram)
{
    return kEdge + kTitleHeight + static_cast<double>(diagram.lanes) * kLaneHeight + kFiguresGap;
}

void paintSegment(QPainter &painter, const plan::DiagramSegment &segment)
{
    const QColor colour = segment.works ? kWorksColour : kFailsColour;
    QPen pen(colour, segment.farthest ? kFarthestPen : kSegmentPen);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const double x0 = columnX(segment.column);
    const double x1 = x0 + kColumnWidth;
    const double y = laneY(segment.lane);
    // A later branch comes down from the point it starts at: its parent's far end, or the
    // master's side.
    if (segment.fromLane != segment.lane)
        painter.drawLine(QPointF(x0, laneY(segment.fromLane)), QPointF(x0, y));
    painter.drawLine(QPointF(x0, y), QPointF(x1, y));
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(x1, y), 3.5, 3.5);

    const double inset = 8;
    const double width = kColumnWidth - 2 * inset;
    painter.setFont(documentFont(kTextPixels, true));
    painter.drawText(QRectF(x0 + inset, y - kLineAbove, width, kLineAbove - 4),
                     Qt::AlignLeft | Qt::AlignBottom, qtText(segment.name));
    painter.setFont(documentFont(kTextPixels));
    painter.drawText(QRectF(x0 + inset, y - kLineAbove, width, kLineAbove - 4),
                     Qt::AlignRight | Qt::AlignBottom, qtText(segment.drop));
    painter.setPen(Qt::black);
    const QString below[] = {qtText(segment.cable), qtText(segment.lengthAndMeters)};
    double top = y + 4;
    for (const QString &line : below) {
        painter.drawText(QRectF(x0 + inset, top, width, kTextStep), Qt::AlignLeft | Qt::AlignTop,
                         line);
        top += kTextStep;
    }
    painter.setPen(colour);
    painter.drawText(QRectF(x0 + inset, top, width, kTextStep), Qt::AlignLeft | Qt::AlignTop,
                     qtText(segment.verdict));
}

// Whether anything of a segment can be drawn inside shown. Its lines and its dot lie in its
// column (the widest pen and the dot's radius beyond its ends), from the lane it starts at down
// to its own; its texts are single lines inside its lane, each from its column's inner edge to
// the right (a name longer than the column runs on to the right, so a segment left of shown is
// always drawn, the painter's clip dropping what falls outside).
bool reaches(const plan::DiagramSegment &segment, const QRectF &shown)
{
    const double beyond = kFarthestPen + 4; // the widest pen, the dot and the antialiasing
    const double top = laneY(std::min(segment.fromLane, segment.lane)) - kLineAbove - beyond;
    const double bottom = laneY(segment.lane) - kLineAbove + kLaneHeight + beyond;
    const double left = columnX(segment.column) - beyond;
    return bottom >= shown.top() && top <= shown.bottom() && left <= shown.right();
}

} // namespace

QSizeF busDiagramSize(const plan::BusDiagram &diagram)
{
    const double width = columnX(diagram.columns) + kEdge;
    const double height =
        figuresTop(diagram) + static_cast<double>(diagram.figures.size()) * kTextStep * 1.3 + kEdge;
    return {std::max(width, 420.0), height};
}

QRectF busSegmentArea(const plan::BusDiagram &diagram, std::size_t segment)
{
    const plan::DiagramSegment &shown = diagram.segments.at(segment);
    return {columnX(shown.column), laneY(shown.lane) - kLineAbove, kColumnWidth, kLaneHeight};
}

void paintBusDiagram(QPainter &painter, const plan::BusDiagram &diagram)
{
    paintBusDiagram(painter, diagram, QRectF());
}

void paintBusDiagram(QPainter &painter, const plan::BusDiagram &diagram, const QRectF &shown)
{
    const QSizeF size = busDiagramSize(diagram);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);

    painter.setPen(Qt::black);
    painter.setFont(documentFont(kTitlePixels, true));
    painter.drawText(QRectF(kEdge, kEdge, size.width() - 2 * kEdge, kTitleHeight),
                     Qt::AlignLeft | Qt::AlignTop, qtText(diagram.title));

    // The master: a box whose right side every segment at the master starts from.
    const double masterTop = laneY(0) - 16;
    const QRectF master(kEdge, masterTop, kMasterWidth - 12, 32);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(master);
    painter.setFont(documentFont(kTextPixels, true));
    painter.drawText(master, Qt::AlignCenter, QStringLiteral("Master"));
    painter.drawLine(QPointF(master.right(), laneY(0)), QPointF(columnX(0), laneY(0)));

    // The path to the farthest last, so that no thin line crosses it where branches share a
    // column's side.
    for (const bool farthest : {false, true})
        for (const plan::DiagramSegment &segment : diagram.segments)
            if (segment.farthest == farthest && (shown.isEmpty() || reaches(segment, shown)))
                paintSegment(painter, segment);

    painter.setPen(Qt::black);
    painter.setFont(documentFont(kTextPixels));
    double top = figuresTop(diagram);
    for (const std::string &line : diagram.figures) {
        painter.drawText(QRectF(kEdge, top, size.width() - 2 * kEdge, kTextStep * 1.3),
                         Qt::AlignLeft | Qt::AlignTop, qtText(line));
        top += kTextStep * 1.3;
    }
    painter.restore();
}

bool writeBusDiagram(const plan::BusDiagram &diagram, DiagramFormat format, QIODevice &device)
{
    const QSizeF size = busDiagramSize(diagram);
    switch (format) {
    case DiagramFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        svg.setSize(size.toSize());
        svg.setViewBox(QRectF(QPointF(0, 0), size));
        svg.setResolution(96);
        // The generator writes the title into the file as it is given, markup and all.
        svg.setTitle(qtText(diagram.title).toHtmlEscaped());
        QPainter painter(&svg);
        paintBusDiagram(painter, diagram);
        return painter.end();
    }
    case DiagramFormat::Png: {
        const QSize pixels = size.toSize();
        if (pixels.width() > kMaxImageSide || pixels.height() > kMaxImageSide ||
            static_cast<qint64>(pixels.width()) * pixels.height() > kMaxImagePixels)
            return false;
        QImage image(pixels, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paintBusDiagram(painter, diagram);
        }
        return image.save(&device, "PNG");
    }
    case DiagramFormat::Pdf:
        break;
    }
    // One page of the diagram's size, in points.
    QPdfWriter pdf(&device);
    pdf.setTitle(qtText(diagram.title));
    pdf.setCreator(QStringLiteral("mbuscalc"));
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(size, QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    paintBusDiagram(painter, diagram);
    return painter.end();
}

} // namespace draw
