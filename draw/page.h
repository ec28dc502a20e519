#pragma once
// The printed page of the reports and the plant's form: A4 in points (72 per inch, as
// setUpReportPdf sets the writer up), its margins, and the colours of a verdict.

#include <QColor>

namespace draw {

inline constexpr double kA4Width = 595;
inline constexpr double kA4Height = 842;
inline constexpr double kMargin = 50;
// The width inside the margins.
inline constexpr double kTextWidth = kA4Width - 2 * kMargin;

// A verdict in words is set in green where the segment works, in red where it does not.
inline constexpr QColor kWorksColour{0x10, 0x70, 0x20};
inline constexpr QColor kFailsColour{0xb0, 0x00, 0x00};

} // namespace draw
