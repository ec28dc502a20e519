// The plant window as it is drawn, pixel for pixel: the README's plant opened, its first segment
// in detail, grabbed from the offscreen platform at the process's display scale and compared
// with the reference picture for that scale in tests/planner/rendering. ctest runs it at 1x
// and, with QT_SCALE_FACTOR=2, at 2x: the table, the verdict and the chart sharp at both.
//
// The comparison is exact, as the fixed window's is (tests/ui/rendering_test.cpp): the pictures
// come from the Debian packages that CI installs. On a difference the test writes the picture
// it got into its working directory and names it. MBUS_WRITE_REFERENCES=1 writes the pictures
// as the new references instead; look at them before committing them. MBUS_SCREENSHOT=FILE
// writes the picture there and compares nothing (tools/plant_screenshot.sh).

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "planner/plant_model.h"
#include "planner/plant_window.h"
#include "tests/planner/recording_prompter.h"

class PlantRenderingTest : public QObject {
    Q_OBJECT

private slots:
    void window();
};

void PlantRenderingTest::window()
{
    planner::PlantWindow window(std::make_unique<testing_support::RecordingPrompter>());
    window.resize(1200, 720);
    QVERIFY(window.openFile(QStringLiteral(MBUS_PLANNER_DATA "/plant.csv")));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.table().setCurrentIndex(window.model().index(0, 0));
    QTest::qWait(50); // the detail follows the current row from the event loop
    const QImage actual = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    if (const QString screenshot = qEnvironmentVariable("MBUS_SCREENSHOT"); !screenshot.isEmpty()) {
        QVERIFY(actual.save(screenshot)); // tools/plant_screenshot.sh
        return;
    }
    const QString name = QStringLiteral("window-%1x.png").arg(window.devicePixelRatioF());
    const QString referencePath = QStringLiteral(MBUS_PLANNER_RENDERING "/") + name;
    if (qEnvironmentVariableIntValue("MBUS_WRITE_REFERENCES") == 1) {
        QVERIFY(actual.save(referencePath));
        qInfo("wrote %s", qPrintable(referencePath));
        return;
    }
    QImage reference(referencePath);
    QVERIFY2(!reference.isNull(), qPrintable("no reference picture " + referencePath));
    reference = reference.convertToFormat(QImage::Format_RGB32);
    if (reference == actual)
        return;
    const QString actualPath = QDir::current().absoluteFilePath("actual-" + name);
    actual.save(actualPath);
    QFAIL(qPrintable(
        QStringLiteral("the window differs from %1: got %2").arg(referencePath, actualPath)));
}

int main(int argc, char *argv[])
{
    // Numbers with ',' as in the plant; settings of the test's own.
    qputenv("LC_ALL", "de_DE.UTF-8");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("M-Bus Anlagenplanung"));
    PlantRenderingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "plant_rendering_test.moc"
