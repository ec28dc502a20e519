#include "platform/fonts.h"

#include <QBitmap>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGraphicsEffect>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

namespace platform {

namespace {

constexpr const char *kLookAlikeFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
// Only the regular face: Wine's tahomabd.ttf carries the regular outlines with the wider
// advances of a bold face, so it draws spaced-out regular text. From the regular face alone
// Qt draws bold by emboldening its outlines.
constexpr const char *kScalableFile = "/usr/share/wine/fonts/tahoma.ttf";
// The window font's height: 11 design pixels, 8 point at 96 pixels per inch.
constexpr int kWindowFontPixels = 11;

// Prints every pixel of the text colour a second time one pixel to the right, as the
// original system emboldens a bitmap face. Text of a bitmap face is not antialiased, so its
// pixels carry exactly the pen's colour. Inside a selection the selected text's colour is
// doubled instead, limited to the selection's box.
class OverstrikeEffect final : public QGraphicsEffect {
public:
    explicit OverstrikeEffect(QWidget *target) : QGraphicsEffect(target), m_target(target) {}

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset);
        if (source.isNull())
            return;
        const QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
        const QPalette &palette = m_target->palette();
        const QRect whole = image.rect();

        QImage result = image;
        {
            QPainter p(&result);
            const int shift = qMax(1, qRound(source.devicePixelRatio()));
            strike(p, image, palette.color(m_target->foregroundRole()), whole, shift);
            const QRect selection = boxOf(image, palette.color(QPalette::Highlight));
            if (!selection.isEmpty())
                strike(p, image, palette.color(QPalette::HighlightedText), selection, shift);
        }
        const QTransform saved = painter->worldTransform();
        painter->setWorldTransform(QTransform());
        painter->drawImage(offset, result);
        painter->setWorldTransform(saved);
    }

private:
    static void strike(QPainter &p, const QImage &image, const QColor &colour, const QRect &area,
                       int shift)
    {
        const QImage mask = image.createMaskFromColor(colour.rgba(), Qt::MaskOutColor);
        QRegion pixels(QBitmap::fromImage(mask));
        pixels = pixels.intersected(area).translated(shift, 0).intersected(area);
        p.setClipRegion(pixels);
        p.fillRect(area, colour);
        p.setClipping(false);
    }

    static QRect boxOf(const QImage &image, const QColor &colour)
    {
        const QImage mask = image.createMaskFromColor(colour.rgba(), Qt::MaskOutColor);
        return QRegion(QBitmap::fromImage(mask)).boundingRect();
    }

    QWidget *m_target;
};

bool isBitmapFace(const QFont &font)
{
    const QFontInfo info(font);
    return !QFontDatabase::isSmoothlyScalable(info.family(), info.styleName());
}

// Tahoma is registered only where a window needs it, since every font file read costs start-up
// time.
void registerScalableFont()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    if (QFile::exists(QString::fromLatin1(kScalableFile)))
        QFontDatabase::addApplicationFont(QString::fromLatin1(kScalableFile));
    QFont::insertSubstitution(QString::fromLatin1(kScalableFontFamily),
                              QStringLiteral("Liberation Sans"));
}

} // namespace

void registerWindowFont()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QStringList substitutes;
    if (QFile::exists(QString::fromLatin1(kLookAlikeFile))) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kLookAlikeFile));
        substitutes += QFontDatabase::applicationFontFamilies(id);
    }
    substitutes += QStringLiteral("Liberation Sans");
    QFont::insertSubstitutions(QString::fromLatin1(kWindowFontFamily), substitutes);
}

QFont windowFont(const DisplayScale &scale)
{
    registerWindowFont();
    if (scale.isDesign()) {
        QFont font(QString::fromLatin1(kWindowFontFamily));
        font.setPixelSize(kWindowFontPixels);
        return font;
    }
    registerScalableFont();
    QFont font(QString::fromLatin1(kScalableFontFamily));
    // 11 design pixels in logical pixels, as a point size, since QFont takes no fractional
    // pixel size.
    font.setPointSizeF(qreal(kWindowFontPixels) * scale.layout() * 72 / scale.logicalDpi);
    return font;
}

void applyFontStyle(QWidget &widget, bool bold, bool underline)
{
    QFont font = widget.font();
    font.setUnderline(underline);
    font.setBold(bold);
    const bool overstrike = bold && isBitmapFace(font);
    font.setLetterSpacing(QFont::AbsoluteSpacing, overstrike ? 1 : 0);
    widget.setFont(font);
    if (overstrike)
        widget.setGraphicsEffect(new OverstrikeEffect(&widget));
    else if (widget.graphicsEffect() != nullptr)
        widget.setGraphicsEffect(nullptr);
}

} // namespace platform
