// The window as it is drawn, pixel for pixel: each page after a click on "Berechnen" with the
// default inputs, grabbed from the offscreen platform at the process's display scale and
// compared with the reference picture for that scale in tests/ui/rendering. ctest runs it at
// 1x and, with QT_SCALE_FACTOR=2, at 2x.
//
// The comparison is exact. The pictures come from the same Debian packages that CI installs
// (Qt, FreeType, fonts-wine), and those render the same pixels each time; a tolerance would
// let through what this test is for: a control moved by a pixel, a label clipped by a pixel,
// another font. On a difference the test writes the picture it got and a difference image
// (every differing pixel red over the reference, faded) into its working directory and names
// them. MBUS_WRITE_REFERENCES=1 writes the pictures as the new references instead; look at
// them before committing them.

#include <QDir>
#include <QImage>
#include <QTest>

#include "platform/application.h"
#include "ui/unit1.h"

namespace {

QString referenceDir()
{
    return QString::fromUtf8(MBUS_RENDERING_DIR);
}

// The pixels where the two pictures differ, red, over the reference faded to a fifth.
QImage differenceImage(const QImage &reference, const QImage &actual, int *differing, QRect *where)
{
    const QSize size = reference.size().expandedTo(actual.size());
    QImage difference(size, QImage::Format_RGB32);
    *differing = 0;
    *where = QRect();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const bool inBoth = reference.valid(x, y) && actual.valid(x, y);
            const QRgb wanted = reference.valid(x, y) ? reference.pixel(x, y) : qRgb(0, 0, 0);
            if (inBoth && wanted == actual.pixel(x, y)) {
                const int grey = 204 + qGray(wanted) / 5;
                difference.setPixel(x, y, qRgb(grey, grey, grey));
            } else {
                difference.setPixel(x, y, qRgb(255, 0, 0));
                ++*differing;
                *where |= QRect(x, y, 1, 1);
            }
        }
    return difference;
}

} // namespace

class RenderingTest : public QObject {
    Q_OBJECT

private slots:
    void page_data();
    void page();
};

void RenderingTest::page_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("length") << 0;
    QTest::newRow("count") << 1;
}

void RenderingTest::page()
{
    QFETCH(int, page);
    ui::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.PageControl1->setCurrentIndex(page);
    QTest::mouseClick(page == 0 ? form.Button1 : form.Button2, Qt::LeftButton);
    const QImage actual = form.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QString name = QStringLiteral("%1-%2x.png")
                             .arg(QString::fromLatin1(QTest::currentDataTag()))
                             .arg(form.devicePixelRatioF());
    const QString referencePath = referenceDir() + QLatin1Char('/') + name;
    if (qEnvironmentVariableIntValue("MBUS_WRITE_REFERENCES") == 1) {
        QVERIFY(actual.save(referencePath));
        qInfo("wrote %s", qPrintable(referencePath));
        return;
    }
    QImage reference(referencePath);
    QVERIFY2(!reference.isNull(), qPrintable("no reference picture " + referencePath));
    reference = reference.convertToFormat(QImage::Format_RGB32);

    int differing = 0;
    QRect where;
    const QImage difference = differenceImage(reference, actual, &differing, &where);
    if (differing == 0)
        return;
    const QString actualPath = QDir::current().absoluteFilePath("actual-" + name);
    const QString differencePath = QDir::current().absoluteFilePath("difference-" + name);
    actual.save(actualPath);
    difference.save(differencePath);
    QFAIL(qPrintable(QStringLiteral("%1 pixels differ from %2, within %3,%4 %5x%6; got %7, "
                                    "differences in %8")
                         .arg(differing)
                         .arg(referencePath)
                         .arg(where.x())
                         .arg(where.y())
                         .arg(where.width())
                         .arg(where.height())
                         .arg(actualPath, differencePath)));
}

int main(int argc, char *argv[])
{
    // The results are written with "," as the decimal separator, as in the pictures.
    qputenv("LC_ALL", "de_DE.UTF-8");
    platform::TApplication application(argc, argv);
    RenderingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "rendering_test.moc"
