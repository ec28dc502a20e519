#pragma once
// The diagram of a judged bus (plan/bus_diagram.h) drawn: the master on the left, each segment
// a line one column wide in its lane with its name and the drop at its far end above it, its
// cable, length and meters and its verdict in words below it, in its verdict's colour
// (draw/page.h), the path to the farthest segment bold; the bus's figures underneath. As SVG,
// PNG or a PDF of one page the diagram's size. It paints the data it is handed and judges
// nothing.

#include <cstddef>

#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

#include "plan/bus_diagram.h"

class QIODevice;
class QPainter;

namespace draw {

// The lines' widths, in points: a segment, and one on the path to the farthest.
inline constexpr double kSegmentPen = 2;
inline constexpr double kFarthestPen = 5;

// The diagram's size in points (pixels in the images): its columns, lanes and figures.
QSizeF busDiagramSize(const plan::BusDiagram &diagram);

// Where a segment of the diagram (into diagram.segments) is drawn: its column and lane, its
// line and its texts, in the points busDiagramSize counts; for a view that marks it.
QRectF busSegmentArea(const plan::BusDiagram &diagram, std::size_t segment);

// Paints the diagram from the painter's origin, at busDiagramSize, on a white background.
void paintBusDiagram(QPainter &painter, const plan::BusDiagram &diagram);

// The same, for a view that shows only a part of the diagram (shown, in the points
// busDiagramSize counts, as a widget's paint event asks for it): a segment whose lines and texts
// cannot reach into that part is left out, so that a bus of a thousand segments costs what its
// visible lanes cost. Inside shown the pixels are those of the whole painting; an empty shown
// paints all of it, as the function above does.
void paintBusDiagram(QPainter &painter, const plan::BusDiagram &diagram, const QRectF &shown);

enum class DiagramFormat { Svg, Png, Pdf };

// The largest PNG: a side of 32,767 pixels, 64 million pixels in all (256 MiB in memory).
inline constexpr int kMaxImageSide = 32767;
inline constexpr qint64 kMaxImagePixels = qint64{1} << 26;

// Writes the diagram to device. False where the drawing could not be made, and for a PNG
// beyond the largest before anything is drawn (a tree so wide or deep is drawn as SVG or PDF).
bool writeBusDiagram(const plan::BusDiagram &diagram, DiagramFormat format, QIODevice &device);

} // namespace draw
