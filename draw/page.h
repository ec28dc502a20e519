#pragma once
// The printed page of the reports and the plant's form: A4 in points (72 per inch, as
// setUpReportPdf sets the writer up), its margins, and the colours of a verdict.

#include <cstdint>

#include <QColor>

#include "plan/verdict_words.h"

namespace draw {

inline constexpr double kA4Width = 595;
inline constexpr double kA4Height = 842;
inline constexpr double kMargin = 50;
// The width inside the margins.
inline constexpr double kTextWidth = kA4Width - 2 * kMargin;

// One of plan/verdict_words.h's colours.
constexpr QColor rgbColour(std::uint32_t rgb)
{
    return QColor(int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff), int(rgb & 0xff));
}

// A verdict in words is set in green where the segment works, in red where it does not; a
// failing row or cell is tinted pale red, a working cell pale green.
inline constexpr QColor kWorksColour = rgbColour(plan::kWorksRgb);
inline constexpr QColor kFailsColour = rgbColour(plan::kFailsRgb);
inline constexpr QColor kWorksFill = rgbColour(plan::kWorksFillRgb);
inline constexpr QColor kFailsFill = rgbColour(plan::kFailsFillRgb);

} // namespace draw
