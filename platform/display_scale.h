#pragma once
// How the window's design pixels map onto a screen.
//
// The window is laid out in design pixels: 96 to the inch, the size of one pixel at 100 %.
// Qt scales every window by its screen's device pixel ratio (QT_SCALE_FACTOR, the screen's
// own scale). Under a high-DPI rounding policy Qt rounds that ratio and leaves the rest of the
// screen's scale in its logical DPI, for fonts sized in points. Where it rounded down, the
// window's layout grows by logical DPI / 96 itself, as Qt's own layouts grow with their
// fonts; where it rounded up, the layout stays as the ratio makes it, since Qt's style draws
// frames at the full ratio and a layout shrunk below it would squeeze the text inside them.
//   QT_SCALE_FACTOR=1.5:                devicePixelRatio 1.5, layout 1
//   a screen at 144 dpi, policy Floor:  devicePixelRatio 1, logical DPI 144, layout 1.5
//   a screen at 144 dpi, policy Round:  devicePixelRatio 2, logical DPI 72, layout 1

#include <QRect>

class QScreen;

namespace platform {

struct DisplayScale {
    qreal devicePixelRatio = 1; // device pixels per logical pixel
    qreal logicalDpi = 96;      // logical pixels per inch, for fonts sized in points

    // Logical pixels per design pixel: logical DPI / 96, at least 1.
    qreal layout() const;
    // Device pixels per design pixel.
    qreal device() const { return devicePixelRatio * layout(); }
    // One device pixel per design pixel: the window exactly as designed.
    bool isDesign() const;
    // A length or place in design pixels, in logical pixels, rounded to the nearest.
    int scaled(int designPixels) const;
    QRect scaled(const QRect &design) const;
};

// The scale of a screen; of none (no screen at all), the design scale.
DisplayScale displayScaleOf(const QScreen *screen);

} // namespace platform
