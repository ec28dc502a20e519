// The window and the error box at the display scale of the process, which ctest sets through
// QT_SCALE_FACTOR or an offscreen screen's logical DPI under a high-DPI rounding policy, with
// MBUS_EXPECTED_SCALE the device pixels per design pixel that should result. At every scale
// the window is its design self, larger: glyphs grow with the scale, no label is cut or
// covers a field, bold stays bold, and the box grows with it.

#include <memory>

#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QtMath>

#include "bus/exceptions.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "tests/support/box_watcher.h"
#include "ui/unit1.h"

using testing_support::BoxWatcher;

namespace {

qreal expectedScale()
{
    bool ok = false;
    const qreal scale = qEnvironmentVariable("MBUS_EXPECTED_SCALE", "1").toDouble(&ok);
    return ok ? scale : 1;
}

// The ink of a widget as drawn: the rows and the number of pixels darker than mid grey.
struct Ink {
    int top = -1;
    int bottom = -1;
    int pixels = 0;
    int height() const { return top < 0 ? 0 : bottom - top + 1; }
};

// Inside the given margin, in logical pixels, which leaves out a field's or a button's frame.
Ink inkOf(QWidget &widget, int margin = 0)
{
    // Over white: where a widget draws no background, its picture is transparent.
    QImage picture = widget.grab().toImage();
    picture.setDevicePixelRatio(1); // counted in device pixels
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, picture);
    const int inset = qCeil(margin * widget.devicePixelRatioF());
    Ink ink;
    for (int y = inset; y < image.height() - inset; ++y)
        for (int x = inset; x < image.width() - inset; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++ink.pixels;
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
            }
    return ink;
}

// Checks that a length in device pixels is the length at the design scale times the scale,
// within 15 %.
bool grewWithTheScale(qreal length, qreal atDesign, QString *why)
{
    const qreal ratio = length / (atDesign * expectedScale());
    *why = QStringLiteral("%1 device pixels, %2 at the design scale, scale %3")
               .arg(length)
               .arg(atDesign)
               .arg(expectedScale());
    return ratio >= 0.85 && ratio <= 1.15;
}

} // namespace

class DisplayScaleTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theWindowGrowsByTheScale();
    void glyphsGrowWithTheScale_data();
    void glyphsGrowWithTheScale();
    void labelsHoldTheirTexts();
    void boldStaysBold_data();
    void boldStaysBold();
    void theErrorBoxGrowsWithTheWindow();

private:
    std::unique_ptr<ui::TForm1> m_form;
};

void DisplayScaleTest::init()
{
    m_form = std::make_unique<ui::TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTest::mouseClick(m_form->Button1, Qt::LeftButton); // results in the fields
}

void DisplayScaleTest::cleanup()
{
    m_form.reset();
}

void DisplayScaleTest::theWindowGrowsByTheScale()
{
    const qreal scale = m_form->devicePixelRatioF() * m_form->Scale().layout();
    QVERIFY2(qAbs(scale - expectedScale()) < 0.01,
             qPrintable(QStringLiteral("scale %1, device pixel ratio %2, logical DPI %3")
                            .arg(scale)
                            .arg(m_form->devicePixelRatioF())
                            .arg(m_form->logicalDpiY())));
    const QSizeF device = QSizeF(m_form->size()) * m_form->devicePixelRatioF();
    QVERIFY(qAbs(device.width() - 646 * scale) <= 1.5);
    QVERIFY(qAbs(device.height() - 415 * scale) <= 1.5);
}

void DisplayScaleTest::glyphsGrowWithTheScale_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("inkAtDesign"); // the height of its text's ink at the design scale
    QTest::newRow("a label") << "Label1" << 9;
    QTest::newRow("a bold label") << "Label22" << 9;
    QTest::newRow("a result with a comma") << "Edit5" << 10;
    QTest::newRow("a bold result") << "Edit16" << 9;
    QTest::newRow("a button") << "Button1" << 9;
}

void DisplayScaleTest::glyphsGrowWithTheScale()
{
    QFETCH(QString, control);
    QFETCH(int, inkAtDesign);
    QWidget *widget = m_form->findChild<QWidget *>(control);
    QVERIFY(widget != nullptr);
    // A field's and a button's frame (and the focus frame) may be dark too.
    const bool framed = qobject_cast<QLabel *>(widget) == nullptr;
    QString why;
    const Ink ink = inkOf(*widget, framed ? 4 : 0);
    QVERIFY2(grewWithTheScale(ink.height(), inkAtDesign, &why), qPrintable(why));
}

void DisplayScaleTest::labelsHoldTheirTexts()
{
    for (auto *label : m_form->findChildren<platform::TLabel *>()) {
        const QString name = label->objectName();
        const QFontMetricsF metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(label->Text()) <= label->width(), qPrintable(name));
        QVERIFY2(metrics.height() <= label->height(), qPrintable(name));
        for (const auto *other :
             label->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (other != label)
                QVERIFY2(!label->geometry().intersects(other->geometry()),
                         qPrintable(name + " covers " + other->objectName()));
    }
}

void DisplayScaleTest::boldStaysBold_data()
{
    QTest::addColumn<QString>("bold");
    QTest::addColumn<QString>("plain"); // a label of the same text without style
    QTest::newRow("Anzahl der Zähler:") << "Label11"
                                        << "Label5";
    QTest::newRow("Max. Kabellänge:") << "Label23"
                                      << "Label6";
}

void DisplayScaleTest::boldStaysBold()
{
    QFETCH(QString, bold);
    QFETCH(QString, plain);
    auto *strong = m_form->findChild<platform::TLabel *>(bold);
    auto *normal = m_form->findChild<platform::TLabel *>(plain);
    QCOMPARE(strong->Text(), normal->Text());
    QVERIFY(QFontInfo(strong->font()).bold());
    const Ink strongInk = inkOf(*strong);
    const Ink normalInk = inkOf(*normal);
    // Heavier strokes, not a second copy of the glyphs beside them: as high as the plain text.
    QVERIFY2(strongInk.pixels >= 1.15 * normalInk.pixels,
             qPrintable(QStringLiteral("%1 dark pixels, %2 plain")
                            .arg(strongInk.pixels)
                            .arg(normalInk.pixels)));
    QVERIFY(qAbs(strongInk.height() - normalInk.height()) <= expectedScale());
}

void DisplayScaleTest::theErrorBoxGrowsWithTheWindow()
{
    qreal textInk = 0;
    qreal icon = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<platform::MessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        textInk = inkOf(*box->textView()->viewport()).height();
        if (const auto *iconLabel = box->findChild<QLabel *>(); iconLabel != nullptr)
            icon = iconLabel->pixmap().deviceIndependentSize().height() * box->devicePixelRatioF();
    });
    BoxWatcher box;
    platform::Application->ShowException(bus::EZeroDivide());
    QVERIFY(box.seen);
    QVERIFY(box.screen.contains(box.frame));
    QVERIFY(box.screen.contains(box.okButton));
    // The box's text is in points, which Qt scales to the screen's own scale; its icon follows
    // the window.
    const qreal textScale = m_form->devicePixelRatioF() * m_form->logicalDpiY() / 96.0;
    QString why;
    QVERIFY2(grewWithTheScale(textInk, 13 * textScale / expectedScale(), &why),
             qPrintable("text: " + why));
    QVERIFY2(grewWithTheScale(icon, 32, &why), qPrintable("icon: " + why));
}

int main(int argc, char *argv[])
{
    qputenv("LC_ALL", "de_DE.UTF-8");
    platform::TApplication application(argc, argv);
    DisplayScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "display_scale_test.moc"
