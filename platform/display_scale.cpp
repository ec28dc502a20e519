/*
 * Derives the layout and device factors from a screen's device pixel ratio and logical DPI, and
 * maps design-pixel lengths and rectangles onto logical pixels by the layout factor.
 */
#include "platform/display_scale.h"

#include <QScreen>
#include <QtMath>

namespace platform {

namespace {

constexpr qreal kDesignDpi = 96;

} // namespace

qreal DisplayScale::layout() const
{
    return qMax<qreal>(1, logicalDpi / kDesignDpi);
}

bool DisplayScale::isDesign() const
{
    return qFuzzyCompare(device(), 1);
}

int DisplayScale::scaled(int designPixels) const
{
    return qRound(designPixels * layout());
}

// At layout 1.5, {10, 0, 11, 5} has edges 10 and 21, which become 15 and 32 (right 31), so a
// neighbour starting at 21 starts at 32.
QRect DisplayScale::scaled(const QRect &design) const
{
    // Both edges rounded, so that controls that meet in the design still meet.
    return QRect(QPoint(scaled(design.left()), scaled(design.top())),
                 QPoint(scaled(design.left() + design.width()) - 1,
                        scaled(design.top() + design.height()) - 1));
}

DisplayScale displayScaleOf(const QScreen *screen)
{
    if (screen == nullptr)
        return {};
    return {screen->devicePixelRatio(), screen->logicalDotsPerInchY()};
}

} // namespace platform
