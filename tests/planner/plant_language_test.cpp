// The plant window's language: Qt's own words in German whatever the locale (a box's buttons,
// the file dialog), and --help and --version answered without a display, in German.

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "planner/qt_language.h"

// Qt test class whose slots QTest runs in declaration order: initTestCase first installs the
// German Qt translations on the application that QTEST_MAIN creates. The box-and-dialog test then
// reads the texts of visible widgets. The data-driven test starts the built program once for each
// row of its _data table and looks for that row's text in its standard output.
class PlantLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void boxesAndDialogsSpeakGerman();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
};

void PlantLanguageTest::initTestCase()
{
    // If installing fails, initTestCase fails and QTest runs none of the later slots, so no
    // comparison is made against untranslated words.
    QVERIFY(planner::installQtGerman(*QCoreApplication::instance()));
}

void PlantLanguageTest::boxesAndDialogsSpeakGerman()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("mbusplant"), QStringLiteral("Text"),
                    QMessageBox::Ok);
    box.setDetailedText(QStringLiteral("Zeile 3: ..."));
    box.show();
    QStringList buttons;
    for (const QAbstractButton *button : box.buttons())
        buttons += button->text();
    // The Details button exists only because setDetailedText was called, so dropping that call
    // leaves nothing to compare.
    QVERIFY2(buttons.contains(QStringLiteral("Details einblenden...")),
             qPrintable(buttons.join('|')));

    QFileDialog dialog(nullptr, QStringLiteral("Anlage öffnen"));
    // Qt's own dialog is forced so that its labels exist as QLabel children that findChildren can
    // read.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    QStringList labels;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels += label->text();
    QVERIFY2(labels.contains(QStringLiteral("Datei&name:")), qPrintable(labels.join('|')));
}

void PlantLanguageTest::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("help") << "--help"
                          << "Zeigt Hilfe zu den Kommandozeilenoptionen an.";
    QTest::newRow("version") << "--version"
                             << "mbusplant ";
}

void PlantLanguageTest::helpAndVersionNeedNoDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With every display variable removed, a GUI start would fail, so a zero exit shows the option
    // was answered without a display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // The C.UTF-8 locale carries no German, so German output must come from the program itself.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MBUSPLANT_PATH), {option});
    // waitForFinished gives false after 20 s, so a hung child fails the row instead of blocking.
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(out.contains(expected), qPrintable(out));
}

QTEST_MAIN(PlantLanguageTest)
#include "plant_language_test.moc"
