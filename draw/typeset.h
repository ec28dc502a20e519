#pragma once
// What the drawn outputs (charts, reports, the plant's form) share: the one face they are set
// in, and the core's UTF-8 texts as Qt's.

#include <string_view>

#include <QFont>
#include <QString>

namespace draw {

// Liberation Sans (Debian's fonts-liberation), any sans serif where it is missing, at a size in
// pixels: points where the page is laid out at 72 per inch, as the PDFs are.
inline QFont documentFont(double pixels, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    return font;
}

// A text of ours, UTF-8, as Qt's; bytes that are no UTF-8 become U+FFFD.
inline QString qtText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace draw
