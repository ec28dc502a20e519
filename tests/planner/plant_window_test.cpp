// The plant window through its real widgets, on Qt's offscreen platform: a cell typed and its
// row's and the plant's verdict at once, undo and redo, copy and paste with spreadsheets, the
// files (saved, reopened, a spreadsheet saved under another name, unreadable files, a full
// disk), the unsaved-changes question, the form exported and printed as `mbuscalc plan
// --output` draws it, the decimal separator setting, the Tab order and the table over the
// accessibility interface.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "planner/plant_model.h"
#include "planner/plant_summary.h"
#include "planner/plant_window.h"
#include "planner/segment_detail.h"
#include "tests/planner/recording_prompter.h"

using testing_support::RecordingPrompter;

namespace {

const QString kPlant = QStringLiteral(MBUS_PLANNER_DATA "/plant.csv");

enum Column { Segment, Cable, R, C, N, L, Remarks };
constexpr int kHighest = 16, kMessage = 17;

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The words of a PDF, page by page and each page's words sorted: the same words on the same
// pages, wherever a program's fonts and a device's resolution put them a fraction of a point
// apart, and in whatever order the PDF holds its text. The program named in the footers can be
// read as another.
QString pdfText(const QString &path, const QString &program = {})
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished();
    const QString pages = QString::fromUtf8(info.readAllStandardOutput())
                              .section(QStringLiteral("Pages:"), 1)
                              .section(QLatin1Char('\n'), 0, 0)
                              .trimmed();
    QStringList text;
    for (int page = 1; page <= pages.toInt(); ++page) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {"-f", QString::number(page), "-l", QString::number(page), path, "-"});
        pdftotext.waitForFinished();
        QString pageText = QString::fromUtf8(pdftotext.readAllStandardOutput());
        if (!program.isEmpty())
            pageText.replace(QStringLiteral("mbuscalc"), program);
        QStringList words =
            pageText.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        words.sort();
        text << QStringLiteral("page %1: %2").arg(page).arg(words.join(QLatin1Char(' ')));
    }
    return text.join(QLatin1Char('\n'));
}

} // namespace

class PlantWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingJudgesTheRowAndThePlant();
    void copyAndPasteWithSpreadsheets();
    void pasteThatFindsNoRoom_data();
    void pasteThatFindsNoRoom();
    void rowOperationsFromTheMenu();
    void savedAndReopened();
    void aSpreadsheetIsSavedUnderAnotherName();
    void unsavedChangesAskFirst();
    void unreadableFiles_data();
    void unreadableFiles();
    void aFullDiskSaysSo();
    void exportedAndPrintedAsThePlanDrawsIt();
    void theSeparatorSetting();
    void tabOrderAndAccessibleTable();

private:
    // A window with the README's plant open.
    void openPlant(const QString &path = kPlant);
    // Types the text into the cell as a user does: the first key opens the cell's editor with
    // it, Return ends the edit.
    void type(int row, int column, const QString &text)
    {
        QTableView &table = m_window->table();
        table.setFocus();
        table.setCurrentIndex(m_window->model().index(row, column));
        QTest::keyClicks(&table, text.left(1));
        QPointer<QLineEdit> editor = table.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits from the event loop, and then lets the editor go.
        QTRY_VERIFY(editor.isNull());
    }
    QString cellText(int row, int column) const
    {
        return m_window->model().data(m_window->model().index(row, column)).toString();
    }
    QAction *action(const char *name) const
    {
        return m_window->findChild<QAction *>(QLatin1String(name));
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    RecordingPrompter *m_prompter = nullptr;
    std::unique_ptr<planner::PlantWindow> m_window;
};

void PlantWindowTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    auto prompter = std::make_unique<RecordingPrompter>();
    m_prompter = prompter.get();
    m_window = std::make_unique<planner::PlantWindow>(std::move(prompter));
    m_window->resize(1200, 720);
}

void PlantWindowTest::cleanup()
{
    m_prompter->unsavedAnswer = planner::Prompter::Unsaved::Discard;
    m_window.reset();
    QSettings().clear();
}

void PlantWindowTest::openPlant(const QString &path)
{
    QVERIFY(m_window->openFile(path));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void PlantWindowTest::typingJudgesTheRowAndThePlant()
{
    openPlant();
    const planner::PlantSummary &summary = m_window->summary();
    QCOMPARE(summary.rateLine(), "Anlage: keine Baudrate, bei der jedes Segment arbeitet");
    QCOMPARE(summary.failingLine(), "Bei 300 Bits/s scheitert 1 Segment: Haus C");
    QCOMPARE(summary.countLine(),
             "4 Segmente, 4 beurteilt, 1 ohne Baudrate oder nicht beurteilbar");
    QCOMPARE(m_window->windowTitle(), "plant.csv[*] — M-Bus Anlagenplanung");
    QVERIFY(!m_window->isWindowModified());

    // L of Haus C typed anew: it works up to 2400 Bit/s, and so does the plant.
    type(3, L, "1");
    QCOMPARE(cellText(3, L), "1");
    QCOMPARE(cellText(3, kHighest), "2400 Bits/s");
    QCOMPARE(cellText(3, kMessage), "");
    QCOMPARE(summary.rateLine(), "Anlage: höchste Baudrate 2400 Bits/s");
    QCOMPARE(summary.failingLine(), "Bei 9600 Bits/s scheitern 3 Segmente: Keller, Haus B, Haus C");
    QVERIFY(m_window->isWindowModified());
    QTRY_COMPARE(m_window->detail().findChild<QLineEdit *>("Edit10")->text(), "1");

    // A text that is no number: its message in the row, exactly as the plan answers it.
    type(3, C, "x");
    QCOMPARE(cellText(3, C), "x");
    QCOMPARE(cellText(3, planner::kInputColumnCount), "-");
    QCOMPARE(cellText(3, kMessage), "'x' n'est pas une valeur en virgule flottante correcte.");
    QCOMPARE(summary.countLine(),
             "4 Segmente, 3 beurteilt, 1 ohne Baudrate oder nicht beurteilbar");

    // Each edit one step back, and forward again.
    action("actionUndo")->trigger();
    QCOMPARE(cellText(3, C), "50");
    action("actionUndo")->trigger();
    QCOMPARE(cellText(3, L), "2,5");
    QCOMPARE(summary.rateLine(), "Anlage: keine Baudrate, bei der jedes Segment arbeitet");
    QVERIFY(!m_window->isWindowModified());
    action("actionRedo")->trigger();
    QCOMPARE(cellText(3, L), "1");
    QCOMPARE(summary.rateLine(), "Anlage: höchste Baudrate 2400 Bits/s");

    // Markup is text: shown as typed, and escaped where a tool tip would take it as rich text.
    type(0, Segment, "<b>Keller</b>");
    QCOMPARE(cellText(0, Segment), "<b>Keller</b>");
    QCOMPARE(m_window->model().data(m_window->model().index(0, Segment), Qt::ToolTipRole),
             "<p>&lt;b&gt;Keller&lt;/b&gt;</p>");
    QTRY_COMPARE(m_window->detail().findChild<QLabel *>("segmentHeading")->text(),
                 "Segment <b>Keller</b> (Zeile 1 der Tabelle)");
    QCOMPARE(m_window->detail().findChild<QLabel *>("segmentHeading")->textFormat(), Qt::PlainText);
}

void PlantWindowTest::copyAndPasteWithSpreadsheets()
{
    openPlant();
    QTableView &table = m_window->table();
    auto &model = m_window->model();
    // Out: a block of the inputs and a verdict, as a spreadsheet takes it.
    table.selectionModel()->select(QItemSelection(model.index(0, N), model.index(1, L)),
                                   QItemSelectionModel::ClearAndSelect);
    action("actionCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), "50\t2\n10\t0,5\n");
    table.selectionModel()->select(
        QItemSelection(model.index(3, kHighest), model.index(3, kMessage)),
        QItemSelectionModel::ClearAndSelect);
    action("actionCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), "keine\t\n");

    // In: Excel's block (CRLF), from the current cell on, one undo step.
    table.clearSelection();
    table.setCurrentIndex(model.index(2, N));
    QApplication::clipboard()->setText("40\t0,3\r\n20\t0,4\r\n");
    action("actionPaste")->trigger();
    QCOMPARE(cellText(2, N), "40");
    QCOMPARE(cellText(3, L), "0,4");
    QCOMPARE(m_window->summary().rateLine(), "Anlage: höchste Baudrate 2400 Bits/s");
    action("actionUndo")->trigger();
    QCOMPARE(cellText(2, N), "150");
    QCOMPARE(cellText(3, L), "2,5");

    // One cell into each selected cell; cut leaves them empty, in one step.
    table.selectionModel()->select(QItemSelection(model.index(0, Remarks), model.index(2, Remarks)),
                                   QItemSelectionModel::ClearAndSelect);
    QApplication::clipboard()->setText("geprüft");
    action("actionPaste")->trigger();
    QCOMPARE(cellText(1, Remarks), "geprüft");
    action("actionCut")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), "geprüft\ngeprüft\ngeprüft\n");
    QCOMPARE(cellText(0, Remarks), "");
    action("actionUndo")->trigger();
    QCOMPARE(cellText(2, Remarks), "geprüft");
    QVERIFY(m_prompter->told.empty());
}

void PlantWindowTest::pasteThatFindsNoRoom_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("rows");
    QTest::newRow("wider than the inputs")
        << int(L) << "1\tneu\tA\tB\n"
        << "Der Block ist breiter als die Eingabespalten: 2 Spalten rechts von „Bemerkungen“ "
           "sind nicht eingefügt."
        << 4;
    QTest::newRow("into a verdict column")
        << kHighest << "x\n"
        << "Die Spalten des Urteils ergeben sich aus den Eingaben: eingefügt wird ab einer "
           "Eingabespalte (Segment bis Bemerkungen)."
        << 4;
    QTest::newRow("longer than the plant: rows added") << int(Segment) << "A\nB\nC\nD\nE\nF\n"
                                                       << "" << 6;
    QTest::newRow("a megabyte of rows, too many for a plant")
        << int(N) << QString("1\n").repeated(1 << 19)
        << "Der Block hat 524288 Zeilen; eine Anlage hat höchstens 100000 Zeilen. Nichts ist "
           "eingefügt."
        << 4;
    QTest::newRow("a megabyte in one cell: its message in the row")
        << int(R) << QString(1 << 20, QLatin1Char('7')) << "" << 4;
}

void PlantWindowTest::pasteThatFindsNoRoom()
{
    QFETCH(int, column);
    QFETCH(QString, block);
    QFETCH(QString, told);
    QFETCH(int, rows);
    openPlant();
    m_window->table().setCurrentIndex(m_window->model().index(0, column));
    QApplication::clipboard()->setText(block);
    action("actionPaste")->trigger();
    QCOMPARE(m_window->model().rowCount(), rows);
    if (told.isEmpty()) {
        QVERIFY(m_prompter->told.empty());
        QVERIFY(!m_window->model().undoStack()->isClean());
    } else {
        QCOMPARE(m_prompter->told.size(), 1u);
        QCOMPARE(m_prompter->told.front().text, told);
    }
}

void PlantWindowTest::rowOperationsFromTheMenu()
{
    openPlant();
    QTableView &table = m_window->table();
    auto &model = m_window->model();
    const auto names = [&] {
        QStringList list;
        for (int r = 0; r < model.rowCount(); ++r)
            list << cellText(r, Segment);
        return list.join(',');
    };
    table.setCurrentIndex(model.index(1, N));
    table.selectionModel()->select(QItemSelection(model.index(1, 0), model.index(2, 0)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    action("actionDuplicateRows")->trigger();
    QCOMPARE(names(), "Keller,Haus A,Haus B,Haus A,Haus B,Haus C");
    table.selectionModel()->select(QItemSelection(model.index(1, 0), model.index(2, 0)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    action("actionMoveUp")->trigger();
    QCOMPARE(names(), "Haus A,Haus B,Keller,Haus A,Haus B,Haus C");
    action("actionMoveDown")->trigger();
    action("actionMoveDown")->trigger();
    QCOMPARE(names(), "Keller,Haus A,Haus A,Haus B,Haus B,Haus C");
    action("actionRemoveRows")->trigger();
    QCOMPARE(names(), "Keller,Haus A,Haus B,Haus C");
    QVERIFY(table.currentIndex().isValid());
    table.clearSelection();
    table.setCurrentIndex(model.index(0, R));
    action("actionInsertRow")->trigger();
    action("actionAppendRow")->trigger();
    QCOMPARE(names(), "S5,Keller,Haus A,Haus B,Haus C,S6");
    QCOMPARE(table.currentIndex(), model.index(5, R));
    QCOMPARE(cellText(5, kHighest), "2400 Bits/s"); // the window's defaults
    for (int step = 0; step < 7; ++step)
        action("actionUndo")->trigger();
    QCOMPARE(names(), "Keller,Haus A,Haus B,Haus C");
    QVERIFY(!m_window->isWindowModified());
}

void PlantWindowTest::savedAndReopened()
{
    const QString path = m_folder->filePath("anlage.csv");
    QFile::copy(kPlant, path);
    openPlant(path);
    auto &model = m_window->model();
    QVERIFY(model.setData(model.index(0, Remarks), QStringLiteral("Zähler; \"neu\"")));
    QVERIFY(m_window->isWindowModified());
    action("actionSave")->trigger();
    QVERIFY(!m_window->isWindowModified());
    QVERIFY(m_prompter->told.empty());
    QByteArray expected = contents(kPlant);
    expected.replace("2;Zählerraum", "2;\"Zähler; \"\"neu\"\"\"");
    QCOMPARE(contents(path), expected);

    planner::PlantWindow reopened(std::make_unique<RecordingPrompter>());
    QVERIFY(reopened.openFile(path));
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            QCOMPARE(reopened.model().cellText(r, c), model.cellText(r, c));
    // Remembered: the file among the recent ones, its folder as the last.
    QCOMPARE(QSettings().value("recentFiles").toStringList(), QStringList{path});
    QCOMPARE(QSettings().value("lastFolder").toString(), m_folder->path());
}

void PlantWindowTest::aSpreadsheetIsSavedUnderAnotherName()
{
    const QString sheet = m_folder->filePath("anlage.tsv");
    QFile::copy(kPlant, sheet);
    openPlant(sheet);
    auto &model = m_window->model();
    QVERIFY(model.setData(model.index(0, N), QStringLiteral("40")));
    m_prompter->fileNames = {m_folder->filePath("anlage.xlsx"), m_folder->filePath("neu.csv")};
    action("actionSave")->trigger(); // asks for a name: not one of a spreadsheet's formats
    QCOMPARE(m_prompter->told.size(), 1u);
    QCOMPARE(m_prompter->told.back().text,
             "mbusplant speichert Anlagen als CSV. „anlage.xlsx“ ist ein anderes Format: "
             "wählen Sie einen Namen auf .csv.");
    action("actionSave")->trigger();
    QCOMPARE(contents(sheet), contents(kPlant));
    // Offered: the sheet's name as CSV, beside it.
    QCOMPARE(m_prompter->suggested,
             std::vector<QString>(2, m_folder->filePath(QStringLiteral("anlage.csv"))));
    QVERIFY(contents(m_folder->filePath("neu.csv")).contains("Keller;J-Y(St)Y 2x2x0,8;75;50;40;"));
    QCOMPARE(m_window->windowTitle(), "neu.csv[*] — M-Bus Anlagenplanung");
    QVERIFY(!m_window->isWindowModified());
}

void PlantWindowTest::unsavedChangesAskFirst()
{
    openPlant();
    auto &model = m_window->model();
    QVERIFY(model.setData(model.index(0, N), QStringLiteral("40")));
    m_prompter->unsavedAnswer = planner::Prompter::Unsaved::Cancel;
    QVERIFY(!m_window->close());
    QVERIFY(!m_window->openFile(kPlant));
    action("actionNew")->trigger();
    QCOMPARE(m_prompter->askedUnsaved, (std::vector<QString>(3, QStringLiteral("plant.csv"))));
    QCOMPARE(cellText(0, N), "40");
    // Discarded, the changes are asked about once, before the file dialog.
    m_prompter->unsavedAnswer = planner::Prompter::Unsaved::Discard;
    m_prompter->fileNames = {kPlant};
    action("actionOpen")->trigger();
    QTRY_COMPARE(m_prompter->askedUnsaved.size(), 4u);
    QTRY_COMPARE(cellText(0, N), "50");
    QCOMPARE(m_prompter->askedUnsaved.size(), 4u);
    QVERIFY(model.setData(model.index(0, N), QStringLiteral("40")));
    action("actionNew")->trigger();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(m_window->windowTitle(), "Unbenannt[*] — M-Bus Anlagenplanung");
    // A new plant is offered a name in the last folder.
    action("actionSaveAs")->trigger();
    QTRY_COMPARE(m_prompter->suggested,
                 std::vector<QString>{QStringLiteral(MBUS_PLANNER_DATA "/anlage.csv")});
    QVERIFY(m_window->close()); // nothing unsaved: no question
    QCOMPARE(m_prompter->askedUnsaved.size(), 5u);
}

void PlantWindowTest::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("modified");
    QTest::newRow("junk") << QByteArray("\x7f\x45\x4c\x46\x02\x01\x01\x00\xff\xfe;<b>x</b>", 14)
                          << 1
                          << "Die Anlage „plant.csv“ lässt sich nicht öffnen: line 1: no column "
                             "'segment': the header reads \" ELF    ÿþ;<b>\" (its cells "
                             "separated by ';', ',' or a tab)"
                          << false;
    QTest::newRow("bad lines")
        << QByteArray("segment;R;C;N;L\nS1;75;50;50;2\nS2;75\nS3;75;50;50;2\n<i>S4</i>;1;2;3;4;5\n")
        << 2
        << "„plant.csv“ ist nicht ganz lesbar. Geöffnet sind die 2 Zeilen, die sich lesen "
           "ließen; 2 nicht:\nline 3 has 2 cells where the header has 5\nline 5 has 6 cells "
           "where the header has 5"
        << true;
}

void PlantWindowTest::unreadableFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    QFETCH(QString, told);
    QFETCH(bool, modified);
    const QString path = m_folder->filePath("plant.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    m_window->openFile(path);
    QCOMPARE(m_window->model().rowCount(), rows);
    QCOMPARE(m_prompter->told.size(), 1u);
    QCOMPARE(m_prompter->told.front().icon, QMessageBox::Warning);
    QCOMPARE(m_prompter->told.front().text, told);
    QCOMPARE(m_window->isWindowModified(), modified);
}

void PlantWindowTest::aFullDiskSaysSo()
{
    openPlant();
    QVERIFY(!m_window->saveTo(QStringLiteral("/dev/full")));
    QCOMPARE(m_prompter->told.size(), 1u);
    QCOMPARE(m_prompter->told.front().icon, QMessageBox::Critical);
    QCOMPARE(m_prompter->told.front().text,
             "„full“ ist nicht gespeichert: No space left on device. Eine frühere Datei dieses "
             "Namens ist unverändert.");
    QCOMPARE(m_window->windowTitle(), "plant.csv[*] — M-Bus Anlagenplanung");
}

// The window's form is the plan command's: the same text, but for the program that made it.
void PlantWindowTest::exportedAndPrintedAsThePlanDrawsIt()
{
    openPlant();
    const QString exported = m_folder->filePath("anlage.pdf");
    m_prompter->fileNames = {exported};
    action("actionExport")->trigger();
    QTRY_VERIFY(QFile::exists(exported));
    QVERIFY(m_prompter->told.empty());

    QProcess plan;
    plan.setWorkingDirectory(QStringLiteral(MBUS_PLANNER_DATA));
    plan.start(QStringLiteral(MBUSCALC_PATH), {"plan", "--decimal-separator=,", "--output",
                                               m_folder->filePath("plan.pdf"), "plant.csv"});
    QVERIFY(plan.waitForFinished());
    const QString expected = pdfText(m_folder->filePath("plan.pdf"), QStringLiteral("mbusplant"));
    QVERIFY(expected.startsWith("page 1: "));
    QVERIFY(expected.contains("page 5: "));
    QVERIFY(expected.contains("Anlagenplan"));
    QCOMPARE(pdfText(exported), expected);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_folder->filePath("printed.pdf"));
    QVERIFY(m_window->printOn(printer));
    QCOMPARE(pdfText(m_folder->filePath("printed.pdf")), expected);
}

void PlantWindowTest::theSeparatorSetting()
{
    openPlant();
    QCOMPARE(m_window->separator(), ',');
    action("actionSeparatorPoint")->trigger();
    QCOMPARE(m_window->separator(), '.');
    QCOMPARE(cellText(1, kMessage), "'0,5' n'est pas une valeur en virgule flottante correcte.");
    QCOMPARE(m_window->summary().countLine(),
             "4 Segmente, 1 beurteilt, 3 ohne Baudrate oder nicht beurteilbar");
    QVERIFY(!m_window->isWindowModified()); // a setting, not a change of the plant
    QCOMPARE(QSettings().value("decimalSeparator").toString(), ".");
    action("actionSeparatorLocale")->trigger();
    QCOMPARE(cellText(1, kMessage), "");
}

void PlantWindowTest::tabOrderAndAccessibleTable()
{
    openPlant();
    QTableView &table = m_window->table();
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "Edit4");
    // Every result field of both pages in their order, then round to the table.
    QStringList order;
    for (QWidget *widget = QApplication::focusWidget(); widget != &table;
         widget = QApplication::focusWidget()) {
        order << widget->objectName();
        QTest::keyClick(widget, Qt::Key_Tab);
        QVERIFY(order.size() < 40);
    }
    QCOMPARE(order.join(','), "Edit4,Edit5,Edit13,Edit14,Edit15,Edit6,Edit16,Edit17,Edit19,Edit7,"
                              "Edit8,Edit9,Edit10,Edit11,Edit12");

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&table);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), "Segmente der Anlage");
    QAccessibleTableInterface *cells = accessible->tableInterface();
    QVERIFY(cells != nullptr);
    QCOMPARE(cells->rowCount(), 4);
    QCOMPARE(cells->columnCount(), 18);
    QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Name), "Keller");
    QCOMPARE(cells->cellAt(3, kHighest)->text(QAccessible::Name), "keine");
    QCOMPARE(cells->cellAt(1, 9)->text(QAccessible::Name), "13,722 km, 274 Zähler");
    QCOMPARE(cells->columnDescription(7), "300 Bits/s");
    QCOMPARE(cells->rowDescription(0), "1");
}

int main(int argc, char *argv[])
{
    qputenv("LC_ALL", "de_DE.UTF-8");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("M-Bus Anlagenplanung"));
    PlantWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "plant_window_test.moc"
