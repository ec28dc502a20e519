#pragma once
// The window font "MS Sans Serif" 8 pt and its bold style on Linux.
//
// The family is not on Linux. At the design scale (one device pixel per design pixel) the
// program registers Wine's bitmap look-alike of it (/usr/share/wine/fonts/ms_sans_serif.ttf,
// Debian's fonts-wine), whose 13-pixel strike has the same glyph widths, so every label keeps
// the width the layout gives it; Liberation Sans and then Qt's default stand behind it for a
// machine without that file.
// The look-alike has no bold face and Qt synthesises none for bitmap fonts, so bold text is
// drawn the way the original system draws it for this family: each glyph one pixel wider and
// printed twice, one pixel apart (applyFontStyle).
//
// At any other scale a bitmap face cannot follow: Qt draws a strike at its own size, and a
// scaled painter only moves its glyphs apart (the ink of "Kabelwiderstand" would be 9 pixels
// high at 1x and at 2x alike). There the window takes Tahoma from the same package (tahoma.ttf),
// the outline face made to follow MS Sans Serif, with nearly the same glyph heights and widths at
// 11 pixels, set at 11 design pixels and drawn sharp at every device pixel ratio. Its bold is Qt's
// emboldening of the regular outlines.

#include <QFont>

#include "platform/display_scale.h"

class QWidget;

namespace platform {

inline constexpr const char *kWindowFontFamily = "MS Sans Serif";
inline constexpr const char *kScalableFontFamily = "Tahoma";

// Registers the look-alike and the substitutes of kWindowFontFamily. Safe to call again.
void registerWindowFont();

// The window font at a scale, no style: at the design scale kWindowFontFamily, 11 pixels high
// (8 point at 96 pixels per inch); at any other, kScalableFontFamily 11 design pixels high,
// registered on first use, with Liberation Sans behind it.
QFont windowFont(const DisplayScale &scale = {});

// Sets the widget's font to its current font with the given style. Bold on a bitmap face
// widens each glyph by one pixel and adds an overstrike effect to the widget; on a scalable
// face it is the face's own bold. The font reports bold() either way.
void applyFontStyle(QWidget &widget, bool bold, bool underline);

} // namespace platform
