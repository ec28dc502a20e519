#pragma once
// The window font "MS Sans Serif" 8 pt and its bold style on Linux.
//
// The family is not on Linux. The program registers Wine's bitmap look-alike of it
// (/usr/share/wine/fonts/ms_sans_serif.ttf, Debian's fonts-wine), whose 13-pixel strike has the
// same glyph widths, so every label keeps the width the layout gives it; Liberation Sans and
// then Qt's default stand behind it for a machine without that file.
// The look-alike has no bold face and Qt synthesises none for bitmap fonts, so bold text is
// drawn the way the original system draws it for this family: each glyph one pixel wider and
// printed twice, one pixel apart (applyFontStyle).

#include <QFont>

class QWidget;

namespace platform {

inline constexpr const char *kWindowFontFamily = "MS Sans Serif";

// Registers the look-alike and the substitutes of kWindowFontFamily. Safe to call again.
void registerWindowFont();

// kWindowFontFamily, 11 pixels high (8 point at 96 pixels per inch), no style.
QFont windowFont();

// Sets the widget's font to its current font with the given style. Bold on a bitmap face
// widens each glyph by one pixel and adds an overstrike effect to the widget; on a scalable
// face it is the face's own bold. The font reports bold() either way.
void applyFontStyle(QWidget &widget, bool bold, bool underline);

} // namespace platform
