// The plant window through its real widgets, on Qt's offscreen platform: a cell typed and its
// row's and the plant's verdict at once, undo and redo, copy and paste with spreadsheets, the
// cable catalogue's editor, the files (saved, reopened, a spreadsheet saved under another name,
// a file of another encoding or delimiter saved back, unreadable files, a full disk), the
// unsaved-changes question, the form exported and printed as `mbuscalc plan --output` draws it
// with the same options and fields, the settings (the decimal separator, the plan's options),
// the segment's own rules in its detail, the Tab order and the table over the accessibility
// interface, the verdict beside the inputs at the default size, a soak of row commands each
// followed by a paste, and the real dialogs: the first box over the window, the file dialogs'
// columns and size.

#include <algorithm>
#include <iterator>
#include <random>
#include <string_view>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

#include "planner/bus_diagram_widget.h"
#include "planner/catalogue.h"
#include "planner/chart_widget.h"
#include "planner/plant_model.h"
#include "planner/plant_summary.h"
#include "planner/plant_window.h"
#include "planner/prompter.h"
#include "planner/segment_detail.h"
#include "tests/planner/recording_prompter.h"

using testing_support::RecordingPrompter;

namespace {

const QString kPlant = QStringLiteral(MBUS_PLANNER_DATA "/plant.csv");
const QString kPlants = QStringLiteral(MBUS_PLANTS_DATA);

enum Column {
    Segment,
    Cable,
    R,
    C,
    N,
    L,
    Remarks,
    MasterUl,
    Distribution,
    MeasuredLoop,
    MeasuredIdle
};
constexpr int kInputs = int(planner::kInputColumnCount);
// The verdict's columns: the highest rate and the message beside the inputs, then each rate's
// three, then (with commissioning) the five figures, then the deviations of measured values.
constexpr int kHighest = kInputs, kMessage = kInputs + 1, kWorks300 = kInputs + 2,
              kLimit300 = kInputs + 3, kMargin300 = kInputs + 4, kFigures = kInputs + 11,
              kColumns = kInputs + 14;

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

// Calls act with the modal dialog of type Dialog once it is shown, from the event loop its exec()
// runs; act closes it.
template <class Dialog, class Act> void onceShown(QObject *context, Act act)
{
    auto *timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, act]() mutable {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start(20);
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
    void optionalColumnsWhereTheyAreUsed();
    void theVerdictStandsBesideTheInputs();
    void rowOperationsFromTheMenu();
    void rowCommandsSelectWhatTheyMade();
    void aPasteAfterARowCommandStaysInItsRows();
    void shortcutsCollideWithNoStandardKey();
    void typingAPlantByKeyboard();
    void savedAndReopened();
    void aSpreadsheetIsSavedUnderAnotherName();
    void otherEncodingsAndDelimitersAreSavedBack_data();
    void otherEncodingsAndDelimitersAreSavedBack();
    void theCableEditorOffersTheCatalogue();
    void aCableChosenIsJudgedByItsFigures();
    void aBrokenUserCatalogueIsToldOnce();
    void aBusInTheWindow();
    void theMasterAndTheFaultAsSettings();
    void theUsersMastersAreOffered();
    void thePlansOptionsAsSettings();
    void theSegmentsOwnRulesInDetail();
    void theDetailShowsEachFieldFromItsStart();
    void theVerdictsNumbersAreRoundedForReaders();
    void theDetailSaysWhoseFieldsItShows();
    void unsavedChangesAskFirst();
    void unreadableFiles_data();
    void unreadableFiles();
    void aMissingFileNamesItsFolder();
    void aFullDiskSaysSo();
    void savingOverAnIncompleteFileAsksFirst();
    void theFormNamesTheBytesJudged();
    void exportedAndPrintedAsThePlanDrawsIt_data();
    void exportedAndPrintedAsThePlanDrawsIt();
    void theSeparatorSetting();
    void tabOrderAndAccessibleTable();
    void theCurrentCellShowsTheFocus();
    void theDetailCanBeCollapsed();
    void theSegmentColumnStaysInView();
    void f6GoesRoundThePanes();
    void theFirstBoxStandsOverTheWindow();
    void theFileDialogsShowTheirColumns();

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
    // Qt's checks of the window's model, on every change a test makes through the window.
    std::unique_ptr<QAbstractItemModelTester> m_watcher;
};

void PlantWindowTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    auto prompter = std::make_unique<RecordingPrompter>();
    m_prompter = prompter.get();
    m_window = std::make_unique<planner::PlantWindow>(std::move(prompter));
    m_watcher = std::make_unique<QAbstractItemModelTester>(&m_window->model());
    m_window->resize(1200, 720);
}

void PlantWindowTest::cleanup()
{
    m_prompter->unsavedAnswer = planner::Prompter::Unsaved::Discard;
    m_watcher.reset();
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
    QCOMPARE(cellText(3, kWorks300), "-");
    QCOMPARE(cellText(3, kMessage), "'x' n'est pas une valeur en virgule flottante correcte.");
    QCOMPARE(summary.countLine(),
             "4 Segmente, 3 beurteilt, 1 ohne Baudrate oder nicht beurteilbar");
    // A row that cannot be judged does not fail: it is named apart.
    QCOMPARE(summary.failingLine(), "1 Segment nicht beurteilbar: Haus C");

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
    // Return moved on to the next row: back to the one typed in.
    m_window->table().setCurrentIndex(m_window->model().index(0, Segment));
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
        QItemSelection(model.index(3, kHighest), model.index(3, kWorks300)),
        QItemSelectionModel::ClearAndSelect);
    action("actionCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), "keine\t\tnein\n");
    table.selectionModel()->select(
        QItemSelection(model.index(3, kColumns - 4), model.index(3, kColumns - 1)),
        QItemSelectionModel::ClearAndSelect);
    action("actionCopy")->trigger();
    // The deviations of measured values stand hidden with the measured columns: not copied.
    QCOMPARE(QApplication::clipboard()->text(), cellText(3, kColumns - 4) + "\n");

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
    // A block that runs past the last row appends rows, and says how many.
    table.setCurrentIndex(model.index(3, N));
    action("actionPaste")->trigger();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(m_window->statusBar()->currentMessage(), "Eingefügt, 1 Zeile angefügt");
    action("actionUndo")->trigger();
    QCOMPARE(model.rowCount(), 4);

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
    // The plant uses none of the optional columns: they stand hidden, and the block stops at
    // the last column shown.
    QTest::newRow("wider than the inputs shown")
        << int(L) << "1\tneu\t40\teven\t150\t75\t11\tA\tB\n"
        << "Der Block ist breiter als die gezeigten Eingabespalten: 7 Spalten rechts von "
           "„Bemerkungen“ sind nicht eingefügt (weitere zeigt Ansicht > Spalten)."
        << 4;
    QTest::newRow("into a verdict column")
        << kHighest << "x\n"
        << "Die Spalten des Urteils ergeben sich aus den Eingaben: eingefügt wird ab einer "
           "Eingabespalte (Segment bis Mastertyp)."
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

// The master's capacity, the distribution and the measured values are shown where the plant
// uses them, or where the user asks for them; a paste goes into the columns shown.
void PlantWindowTest::optionalColumnsWhereTheyAreUsed()
{
    openPlant();
    QTableView &table = m_window->table();
    auto &model = m_window->model();
    QAction *master = action("actionColumn_master_ul");
    QVERIFY(master != nullptr && !master->isChecked());
    for (const int column : {int(MasterUl), int(Distribution), kInputs - 1})
        QVERIFY(table.isColumnHidden(column));
    QVERIFY(!table.isColumnHidden(kHighest));

    master->trigger();
    QVERIFY(!table.isColumnHidden(MasterUl));
    QVERIFY(table.isColumnHidden(Distribution));
    table.setCurrentIndex(model.index(0, L));
    QApplication::clipboard()->setText("1\tneu\t40\teven\n");
    action("actionPaste")->trigger();
    QCOMPARE(cellText(0, L), "1");
    QCOMPARE(cellText(0, MasterUl), "40");
    QCOMPARE(cellText(0, Distribution), "");
    QCOMPARE(m_prompter->told.size(), 1u); // "even" had no column to go into

    // A plant that names the columns shows them, and a new plant does not.
    const QString path = m_folder->filePath("rules.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("segment;R;C;N;L;distribution;measured_idle_ma\nS1;75;50;50;2;even;70\n");
    file.close();
    m_window->model().undoStack()->setClean(); // nothing to ask about before the next file
    QVERIFY(m_window->openFile(path));
    QVERIFY(!table.isColumnHidden(Distribution));
    QVERIFY(!table.isColumnHidden(MeasuredIdle));
    QVERIFY(table.isColumnHidden(MasterUl));
    QVERIFY(action("actionColumn_distribution")->isChecked());
    action("actionNew")->trigger();
    QVERIFY(table.isColumnHidden(Distribution));
}

// At the default size, with every optional input column of a plant without buses shown (the
// master's unit loads, the distribution, the measured values), the verdict in a word and its
// message stand in view beside the inputs, before the rates' columns.
void PlantWindowTest::theVerdictStandsBesideTheInputs()
{
    m_window->resize(1280, 800);
    openPlant();
    QTableView &table = m_window->table();
    auto &model = m_window->model();
    constexpr std::string_view kOfBuses[] = {"bus", "parent", "master"};
    for (const planner::InputColumn &column : planner::kInputColumns) {
        if (!column.optional || std::ranges::find(kOfBuses, column.key) != std::end(kOfBuses))
            continue;
        QAction *shown = action(
            qPrintable("actionColumn_" + QString::fromUtf8(column.key.data(), column.key.size())));
        QVERIFY(shown != nullptr);
        if (!shown->isChecked())
            shown->trigger();
    }
    QCOMPARE(model.headerData(kHighest, Qt::Horizontal).toString(), "Höchste Rate");
    QCOMPARE(model.headerData(kMessage, Qt::Horizontal).toString(), "Meldung");
    QCOMPARE(model.headerData(kWorks300, Qt::Horizontal).toString(), "300 Bits/s");
    table.setCurrentIndex(model.index(0, Segment));
    QCOMPARE(table.horizontalScrollBar()->value(), 0);
    const int highest = table.columnViewportPosition(kHighest);
    QVERIFY(highest > 0);
    QVERIFY2(highest + table.columnWidth(kHighest) <= table.viewport()->width(),
             qPrintable(QStringLiteral("Höchste Rate at %1 of %2 pixels")
                            .arg(highest)
                            .arg(table.viewport()->width())));
    // Narrow as they are, the columns show their usual texts whole.
    const QFontMetrics metrics(table.font());
    const struct {
        int column;
        const char *text;
    } usual[] = {{Segment, "Haus B 12"},
                 {Cable, "J-Y(St)Y 2x2x0,8"},
                 {Remarks, "Zählerraum"},
                 {kHighest, "2400 Bits/s"}};
    for (const auto &[column, text] : usual)
        QVERIFY2(metrics.horizontalAdvance(QString::fromUtf8(text)) + 8 <=
                     table.columnWidth(column),
                 text);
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
    QCOMPARE(table.currentIndex(), model.index(5, Segment));
    QCOMPARE(cellText(5, kHighest), "2400 Bits/s"); // the window's defaults
    for (int step = 0; step < 7; ++step)
        action("actionUndo")->trigger();
    QCOMPARE(names(), "Keller,Haus A,Haus B,Haus C");
    QVERIFY(!m_window->isWindowModified());
}

// After a row command by its keys the selection is the rows it made or moved, the first input
// cell of the first current; after a delete, the row that took the deleted one's place. So the
// next paste or delete acts there, never on a segment the command did not touch.
void PlantWindowTest::rowCommandsSelectWhatTheyMade()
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
    const auto selectedRows = [&] {
        QStringList rows;
        for (const QModelIndex &row : table.selectionModel()->selectedRows())
            rows << QString::number(row.row());
        rows.sort();
        return rows.join(',');
    };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(&table, key, modifiers);
    };

    // Appended on the last row: a line pasted from a spreadsheet goes into the new row alone.
    table.setCurrentIndex(model.index(3, Remarks));
    const QString verdict = cellText(3, kHighest);
    press(Qt::Key_Insert, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(selectedRows(), "4");
    QCOMPARE(table.currentIndex(), model.index(4, Segment));
    QApplication::clipboard()->setText("Neu\tLiYY 2x0,5\t75\t50\t10\t1\n");
    press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(names(), "Keller,Haus A,Haus B,Haus C,Neu");
    QCOMPARE(cellText(3, Cable), "J-Y(St)Y 2x2x0,8");
    QCOMPARE(cellText(3, kHighest), verdict);

    // Inserted, then deleted: the new row goes, Keller stays; the row in its place is selected.
    table.setCurrentIndex(model.index(0, Remarks));
    press(Qt::Key_Insert, Qt::AltModifier);
    QCOMPARE(selectedRows(), "0");
    QCOMPARE(table.currentIndex(), model.index(0, Segment));
    press(Qt::Key_Delete, Qt::AltModifier);
    QCOMPARE(names(), "Keller,Haus A,Haus B,Haus C,Neu");
    QCOMPARE(selectedRows(), "0");

    // Appended, then Del: the new row's cells are emptied, not the remark where the cursor was.
    table.setCurrentIndex(model.index(0, Remarks));
    press(Qt::Key_Insert, Qt::AltModifier | Qt::ShiftModifier);
    press(Qt::Key_Delete, Qt::NoModifier);
    QCOMPARE(cellText(0, Remarks), "Zählerraum");
    QCOMPARE(cellText(5, Segment), "");
    action("actionUndo")->trigger();
    action("actionUndo")->trigger();

    // Duplicated: the copy is selected, and moves alone.
    table.setCurrentIndex(model.index(1, N));
    press(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(names(), "Keller,Haus A,Haus A,Haus B,Haus C,Neu");
    QCOMPARE(selectedRows(), "2");
    QCOMPARE(table.currentIndex(), model.index(2, Segment));
    press(Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(names(), "Keller,Haus A,Haus B,Haus A,Haus C,Neu");
    QCOMPARE(selectedRows(), "3");
    QCOMPARE(table.currentIndex(), model.index(3, Segment));
    press(Qt::Key_Delete, Qt::AltModifier);
    QCOMPARE(names(), "Keller,Haus A,Haus B,Haus C,Neu");
    QCOMPARE(selectedRows(), "3");
}

// The soak of row commands by keyboard: each on a random run of rows (a fixed seed, so that it
// takes the same time every run), then a line from a spreadsheet pasted with Ctrl+V. The paste
// changes no cell outside the rows the command made or moved; after a delete, outside the row
// that took the first deleted one's place.
void PlantWindowTest::aPasteAfterARowCommandStaysInItsRows()
{
    openPlant();
    QTableView &table = m_window->table();
    auto &model = m_window->model();
    table.setFocus();
    QTRY_VERIFY(table.hasFocus());
    const char *const kTexts[] = {"S9", "LiYY 2x0,5", "40", "0,5", "x", ""};
    std::mt19937 random(31);
    int commands = 0;
    for (int step = 0; step < 400; ++step) {
        const int rows = model.rowCount();
        const int first = int(random() % unsigned(rows));
        const int last = std::min(rows - 1, first + int(random() % 3));
        const int column = int(random() % unsigned(Remarks + 1));
        // The run selected as whole rows, as the row headers select it, the current cell in its
        // first row.
        QItemSelectionModel *selection = table.selectionModel();
        selection->setCurrentIndex(model.index(first, column), QItemSelectionModel::NoUpdate);
        selection->select(
            QItemSelection(model.index(first, 0), model.index(last, model.columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
        const char *command = nullptr;
        int from = 0, to = 0; // the rows the command made or moved
        switch (random() % 6) {
        case 0:
            command = "actionAppendRow";
            from = to = rows;
            break;
        case 1:
            command = "actionInsertRow";
            from = to = first;
            break;
        case 2:
            command = "actionDuplicateRows";
            from = last + 1;
            to = last + 1 + (last - first);
            break;
        case 3:
            command = "actionMoveUp";
            from = first - 1;
            to = last - 1;
            break;
        case 4:
            command = "actionMoveDown";
            from = first + 1;
            to = last + 1;
            break;
        default:
            command = "actionRemoveRows";
            from = to = std::min(first, rows - (last - first + 1) - 1);
            break;
        }
        // A command with nothing to act on (a move past an end, a delete of nearly every row)
        // is not made.
        if (from < 0 || (command == std::string_view("actionMoveDown") && last == rows - 1) ||
            (command == std::string_view("actionRemoveRows") && rows - (last - first + 1) < 2))
            continue;
        QTest::keySequence(&table, action(command)->shortcut());
        ++commands;
        const std::vector<planner::Row> before = model.document().rows;
        QStringList line;
        for (auto n = 1 + random() % 4; n > 0; --n)
            line << kTexts[random() % std::size(kTexts)];
        QApplication::clipboard()->setText(line.join(QLatin1Char('\t')) + QLatin1Char('\n'));
        QTest::keySequence(&table, QKeySequence::Paste);
        const std::vector<planner::Row> &after = model.document().rows;
        QCOMPARE(after.size(), before.size());
        for (int r = 0; r < int(after.size()); ++r)
            if (r < from || r > to)
                QVERIFY2(after[std::size_t(r)] == before[std::size_t(r)],
                         qPrintable(QStringLiteral("step %1, %2 on rows %3-%4: row %5 changed")
                                        .arg(step)
                                        .arg(QLatin1String(command))
                                        .arg(first + 1)
                                        .arg(last + 1)
                                        .arg(r + 1)));
    }
    QVERIFY(commands > 200);
}

// The row commands' keys are none of the platform's standard keys (Ctrl+Ins, Shift+Ins and
// Shift+Del copy, paste and cut); Ctrl+Y redoes as Ctrl+Shift+Z does; Save As has a key; the
// undo entry is the word alone where there is nothing to undo.
void PlantWindowTest::shortcutsCollideWithNoStandardKey()
{
    openPlant();
    QList<QKeySequence> standard;
    for (int key = QKeySequence::HelpContents; key <= QKeySequence::Cancel; ++key)
        standard += QKeySequence::keyBindings(QKeySequence::StandardKey(key));
    for (const char *name : {"actionAppendRow", "actionInsertRow", "actionRemoveRows",
                             "actionDuplicateRows", "actionMoveUp", "actionMoveDown"}) {
        const QList<QKeySequence> keys = action(name)->shortcuts();
        QVERIFY2(!keys.isEmpty(), name);
        for (const QKeySequence &key : keys)
            QVERIFY2(!standard.contains(key),
                     qPrintable(QStringLiteral("%1: %2").arg(name, key.toString())));
    }
    for (const QKeySequence &cua :
         {QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::SHIFT | Qt::Key_Insert),
          QKeySequence(Qt::SHIFT | Qt::Key_Delete)})
        QVERIFY2(standard.contains(cua), qPrintable(cua.toString()));

    QCOMPARE(action("actionUndo")->text(), "Rückgängig");
    QVERIFY(!action("actionUndo")->isEnabled());
    QCOMPARE(action("actionRedo")->text(), "Wiederholen");
    QVERIFY(action("actionSaveAs")
                ->shortcuts()
                .contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)) ||
            action("actionSaveAs")->shortcuts() == QKeySequence::keyBindings(QKeySequence::SaveAs));
    QVERIFY(!action("actionSaveAs")->shortcut().isEmpty());

    QTableView &table = m_window->table();
    type(0, N, "40");
    QCOMPARE(action("actionUndo")->text(), "Rückgängig: Zelle N bearbeiten");
    QTest::keyClick(&table, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cellText(0, N), "50");
    QCOMPARE(action("actionUndo")->text(), "Rückgängig");
    QCOMPARE(action("actionRedo")->text(), "Wiederholen: Zelle N bearbeiten");
    QTest::keyClick(&table, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cellText(0, N), "40");
    QTest::keyClick(&table, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&table, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(cellText(0, N), "40");

    // Ctrl+Ins copies, as it does in every other program: no row is inserted.
    const int rows = m_window->model().rowCount();
    table.setCurrentIndex(m_window->model().index(0, Segment));
    QTest::keyClick(&table, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(m_window->model().rowCount(), rows);
}

// A plant typed as in a spreadsheet: Return commits and moves down; Tab commits and edits the
// next input cell, on to the next row's first past the last shown input column, and appends a
// row past the last row's; a choice from the Kabel list leaves the focus in the table.
void PlantWindowTest::typingAPlantByKeyboard()
{
    openPlant();
    QTableView &table = m_window->table();
    auto &model = m_window->model();
    // The editor of the current cell (one that closed may still wait for its deletion).
    const auto editor = [&] { return table.indexWidget(table.currentIndex()); };
    table.setFocus();
    table.setCurrentIndex(model.index(0, N));
    QTest::keyClicks(&table, "4");
    QTest::keyClicks(editor(), "0");
    QTest::keyClick(editor(), Qt::Key_Return);
    QTRY_COMPARE(table.currentIndex(), model.index(1, N));
    QCOMPARE(cellText(0, N), "40");
    QCOMPARE(QApplication::focusWidget(), &table);

    QTest::keyClicks(&table, "2");
    QTest::keyClicks(editor(), "0");
    QTest::keyClick(editor(), Qt::Key_Tab);
    QTRY_COMPARE(table.currentIndex(), model.index(1, L));
    QVERIFY(editor() != nullptr);
    QCOMPARE(cellText(1, N), "20");
    QTest::keyClick(editor(), Qt::Key_Tab); // L, as it stands
    QTRY_COMPARE(table.currentIndex(), model.index(1, Remarks));
    // The last input column shown: on to the next row's first, not to the verdict's cells.
    QTest::keyClick(editor(), Qt::Key_Tab);
    QTRY_COMPARE(table.currentIndex(), model.index(2, Segment));
    QVERIFY(editor() != nullptr);
    QTest::keyClick(editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE(table.currentIndex(), model.index(1, Remarks));
    QTest::keyClick(editor(), Qt::Key_Escape);

    // Past the last row's last input cell: a new row, in one undo step.
    table.setCurrentIndex(model.index(3, Remarks));
    QTest::keyClicks(&table, "x");
    const int steps = model.undoStack()->count();
    QTest::keyClick(editor(), Qt::Key_Tab);
    QTRY_COMPARE(table.currentIndex(), model.index(4, Segment));
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(cellText(3, Remarks), "x");
    QCOMPARE(model.undoStack()->count(), steps + 2);
    QTest::keyClick(editor(), Qt::Key_Escape);

    // A cable chosen from the list: the table has the focus for the next key.
    table.setCurrentIndex(model.index(0, Cable));
    table.edit(model.index(0, Cable));
    QPointer<QComboBox> cables = table.viewport()->findChild<QComboBox *>("cableEditor");
    QVERIFY(cables != nullptr);
    cables->showPopup();
    QTRY_VERIFY(cables->view()->isVisible());
    const int chosen = cables->findText("LiYY 2x1,5");
    cables->view()->setCurrentIndex(cables->model()->index(chosen, 0));
    QTest::keyClick(cables->view(), Qt::Key_Return);
    QTRY_VERIFY(cables.isNull());
    QCOMPARE(cellText(0, Cable), "LiYY 2x1,5");
    // The window's focus (it is the application's once the window is active again).
    QTRY_COMPARE(m_window->focusWidget(), &table);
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
    // The menu tells two files of one name apart: its tool tips name their folders.
    auto *recent = reopened.findChild<QMenu *>("menuRecent");
    QVERIFY(recent != nullptr);
    emit recent->aboutToShow();
    QVERIFY(recent->toolTipsVisible());
    QCOMPARE(recent->actions().front()->text(), "&1 anlage.csv");
    QCOMPARE(recent->actions().front()->toolTip(), QDir::toNativeSeparators(m_folder->path()));
}

void PlantWindowTest::aSpreadsheetIsSavedUnderAnotherName()
{
    const QString sheet = m_folder->filePath("anlage.xlsx");
    QFile::copy(kPlants + "/plant.xlsx", sheet);
    openPlant(sheet);
    QCOMPARE(m_window->statusBar()->currentMessage(),
             "anlage.xlsx geöffnet: 6 Segmente; ein Tabellendokument, gespeichert wird es als "
             "CSV unter anderem Namen");
    auto &model = m_window->model();
    QVERIFY(model.setData(model.index(0, N), QStringLiteral("40")));
    m_prompter->fileNames = {m_folder->filePath("anlage.ods"), m_folder->filePath("neu.csv")};
    action("actionSave")->trigger(); // asks for a name: not one of a spreadsheet's formats
    QCOMPARE(m_prompter->told.size(), 1u);
    QCOMPARE(m_prompter->told.back().text,
             "mbusplant speichert Anlagen als CSV. „anlage.ods“ ist ein anderes Format: "
             "wählen Sie einen Namen auf .csv.");
    action("actionSave")->trigger();
    QCOMPARE(contents(sheet), contents(kPlants + "/plant.xlsx"));
    // Offered: the sheet's name as CSV, beside it.
    QCOMPARE(m_prompter->suggested,
             std::vector<QString>(2, m_folder->filePath(QStringLiteral("anlage.csv"))));
    QVERIFY(contents(m_folder->filePath("neu.csv")).contains("Keller;J-Y(St)Y 2x2x0,8;75;50;40;"));
    QCOMPARE(m_window->windowTitle(), "neu.csv[*] — M-Bus Anlagenplanung");
    QVERIFY(!m_window->isWindowModified());
    // Now CSV: saved in place.
    QVERIFY(model.setData(model.index(0, N), QStringLiteral("30")));
    action("actionSave")->trigger();
    QCOMPARE(m_prompter->suggested.size(), 2u);
    QVERIFY(contents(m_folder->filePath("neu.csv")).contains("Keller;J-Y(St)Y 2x2x0,8;75;50;30;"));
}

// Excel's files go back as they came but for the encoding, which is UTF-8: the delimiter
// stays, and before a file of another encoding is written over the window asks.
void PlantWindowTest::otherEncodingsAndDelimitersAreSavedBack_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("German Excel's CSV")
        << "plant-excel-1252.csv"
        << "Windows-1252" << QByteArray("segment;cable;R;C;N;L;remarks\n");
    QTest::newRow("Excel's Unicode text")
        << "plant-excel-unicode.txt"
        << "UTF-16LE" << QByteArray("segment\tcable\tR\tC\tN\tL\tremarks\n");
}

void PlantWindowTest::otherEncodingsAndDelimitersAreSavedBack()
{
    QFETCH(QString, fixture);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, header);
    const QString path = m_folder->filePath(fixture);
    QFile::copy(kPlants + "/" + fixture, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    openPlant(path);
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("%1 geöffnet: 6 Segmente; gelesen als %2, gespeichert wird UTF-8")
                 .arg(fixture, encoding));
    auto &model = m_window->model();
    QVERIFY(model.setData(model.index(0, N), QStringLiteral("40")));
    // Asked first; cancelled, nothing is written.
    action("actionSave")->trigger();
    QCOMPARE(m_prompter->askedRecode, std::vector<QString>{fixture + " as " + encoding});
    QCOMPARE(contents(path), contents(kPlants + "/" + fixture));
    m_prompter->recodeAnswer = planner::Prompter::Recode::Overwrite;
    action("actionSave")->trigger();
    QVERIFY(!m_window->isWindowModified());
    const QByteArray saved = contents(path);
    QVERIFY(saved.startsWith(header));
    QVERIFY(saved.contains("Zählerraum"));
    // UTF-8 now: saved again without a question, and read back as it was shown.
    QVERIFY(model.setData(model.index(0, N), QStringLiteral("50")));
    action("actionSave")->trigger();
    QCOMPARE(m_prompter->askedRecode.size(), 2u);
    QVERIFY(!m_window->isWindowModified());
    planner::PlantWindow reopened(std::make_unique<RecordingPrompter>());
    QVERIFY(reopened.openFile(path));
    QCOMPARE(reopened.readAs().encoding, files::Encoding::Utf8);
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            QCOMPARE(reopened.model().cellText(r, c), model.cellText(r, c));
}

// The Kabel column's editor lists the catalogue and takes any text; a cable chosen fills the
// cell alone, in one step, and judging takes R and C from the catalogue where they are empty.
// The Verteilung column's offers the two words the plan reads.
void PlantWindowTest::theCableEditorOffersTheCatalogue()
{
    openPlant();
    auto &model = m_window->model();
    QTableView &table = m_window->table();
    table.setCurrentIndex(model.index(1, Cable));
    table.edit(model.index(1, Cable));
    QPointer<QComboBox> editor = table.viewport()->findChild<QComboBox *>("cableEditor");
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->currentText(), "J-Y(St)Y 2x2x0,8");
    const auto &entries = model.catalogue().entries();
    QCOMPARE(editor->count(), int(entries.size()));
    for (int i = 0; i < editor->count(); ++i)
        QCOMPARE(editor->itemText(i).toStdString(), entries[std::size_t(i)].designation);
    const int chosen = editor->findText("LiYY 2x1,5");
    QCOMPARE(editor->itemData(chosen, Qt::AccessibleDescriptionRole).toString(),
             "26,6 Ohm/km Schleife (13,3 je Leiter), 120 nF/km – Kamstrup, Anleitung M-Bus "
             "Master MultiPort 250L, S. 16 und S. 20; IEC 60228");
    QVERIFY(editor->itemData(chosen, Qt::ToolTipRole).toString().contains("Hinweis:"));

    // Alt+Down opens the list, as in any combo box: it moves no rows while a cell is edited;
    // Down opens it too, and takes no entry.
    for (const Qt::KeyboardModifier modifier : {Qt::AltModifier, Qt::NoModifier}) {
        QTest::keyClick(editor, Qt::Key_Down, modifier);
        QTRY_VERIFY(editor->view()->isVisible());
        QCOMPARE(cellText(2, Segment), "Haus B");
        QCOMPARE(editor->currentText(), "J-Y(St)Y 2x2x0,8");
        editor->hidePopup();
    }

    // Chosen from the list: the catalogue's R and C go into the row with it, one undo step.
    const int steps = model.undoStack()->count();
    editor->setCurrentIndex(chosen);
    emit editor->activated(chosen); // as a click on the entry
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(cellText(1, Cable), "LiYY 2x1,5");
    QCOMPARE(cellText(1, R), "26,6");
    QCOMPARE(cellText(1, C), "120");
    QCOMPARE(model.undoStack()->count(), steps + 1);
    QCOMPARE(m_window->statusBar()->currentMessage(),
             "Kabel LiYY 2x1,5: R 26,6 Ohm/km und C 120 nF/km aus dem Kabelkatalog eingetragen");
    // R and C emptied: the catalogue's stand in for them, shown greyed; the cells stay empty.
    QVERIFY(model.setCells({{1, R, ""}, {1, C, ""}}, "leeren"));
    QTRY_COMPARE(m_window->detail().findChild<QLabel *>("segmentInputs")->text(),
                 "Kabel LiYY 2x1,5: R 26,6 Ohm/km, C 120 nF/km, N 10, L 0,5 km");
    for (const auto &[column, figure] : {std::pair{int(R), "26,6"}, std::pair{int(C), "120"}}) {
        const QModelIndex cell = model.index(1, column);
        QCOMPARE(cellText(1, column), figure);
        QCOMPARE(model.data(cell, Qt::EditRole).toString(), "");
        QVERIFY(model.data(cell, Qt::ForegroundRole).isValid());
        QCOMPARE(model.cellText(1, column), "");
    }
    // What is typed is never greyed.
    QVERIFY(!model.data(model.index(0, R), Qt::ForegroundRole).isValid());
    QCOMPARE(cellText(1, kMargin300), "7,75 km, 792 Zähler");
    model.undoStack()->undo();
    model.undoStack()->undo();
    QCOMPARE(cellText(1, Cable), "J-Y(St)Y 2x2x0,8");
    QCOMPARE(cellText(1, R), "75");

    // A catalogued name typed is the cell's text alone: R and C stay as they stand.
    type(1, Cable, "LiYY 2x0,5");
    QCOMPARE(cellText(1, Cable), "LiYY 2x0,5");
    QCOMPARE(cellText(1, R), "75");
    QCOMPARE(cellText(1, C), "50");
    model.undoStack()->undo();

    // Any text is taken as typed.
    type(1, Cable, "Eigenes Kabel");
    QCOMPARE(cellText(1, Cable), "Eigenes Kabel");
    QVERIFY(m_prompter->told.empty());

    table.setCurrentIndex(model.index(0, Distribution));
    table.edit(model.index(0, Distribution));
    QPointer<QComboBox> distribution =
        table.viewport()->findChild<QComboBox *>("distributionEditor");
    QVERIFY(distribution != nullptr);
    // The list and the column speak German; the file keeps the plan's keys.
    QCOMPARE(distribution->itemText(0), "am Ende");
    QCOMPARE(distribution->itemText(1), "verteilt");
    QCOMPARE(distribution->itemData(1, Qt::AccessibleDescriptionRole).toString(),
             "Zähler gleichmäßig verteilt");
    distribution->setCurrentIndex(1);
    emit distribution->activated(1);
    QTRY_VERIFY(distribution.isNull());
    QCOMPARE(cellText(0, Distribution), "verteilt");
    QCOMPARE(model.cellText(0, Distribution), "even");
    QCOMPARE(cellText(0, kLimit300), "Versorgung (verteilt)");
    // Typed, either word is the key; an unknown word stays as typed, and its fault shows.
    const struct {
        const char *typed, *held, *shown;
    } words[] = {{"am Ende", "end", "am Ende"},
                 {"even", "even", "verteilt"},
                 {"evenly", "evenly", "evenly"}};
    for (const auto &word : words) {
        type(0, Distribution, word.typed);
        QCOMPARE(model.cellText(0, Distribution), word.held);
        QCOMPARE(cellText(0, Distribution), word.shown);
    }
    table.setCurrentIndex(model.index(0, Distribution));
    table.edit(model.index(0, Distribution));
    distribution = table.viewport()->findChild<QComboBox *>("distributionEditor");
    QVERIFY(distribution != nullptr);
    QCOMPARE(distribution->currentText(), "evenly");
    QTest::keyClick(distribution, Qt::Key_Escape);
}

// A new plant's row comes with R and C filled in: a cable chosen from the list replaces them with
// its own, so that the row is judged as the plan command judges that cable.
void PlantWindowTest::aCableChosenIsJudgedByItsFigures()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto &model = m_window->model();
    QTableView &table = m_window->table();
    QCOMPARE(cellText(0, R), "75");
    type(0, N, "30");
    type(0, L, "1");
    QCOMPARE(cellText(0, kHighest), "9600 Bits/s");
    table.setCurrentIndex(model.index(0, Cable));
    table.edit(model.index(0, Cable));
    QPointer<QComboBox> cables = table.viewport()->findChild<QComboBox *>("cableEditor");
    QVERIFY(cables != nullptr);
    cables->showPopup();
    QTRY_VERIFY(cables->view()->isVisible());
    cables->view()->setCurrentIndex(cables->model()->index(cables->findText("LiYY 2x0,5"), 0));
    QTest::keyClick(cables->view(), Qt::Key_Return);
    QTRY_VERIFY(cables.isNull());
    QCOMPARE(cellText(0, R), "78");
    QCOMPARE(cellText(0, C), "120");
    QCOMPARE(cellText(0, kHighest), "2400 Bits/s");
    QCOMPARE(action("actionUndo")->text(), "Rückgängig: Kabel LiYY 2x0,5 wählen");
    action("actionUndo")->trigger();
    QCOMPARE(cellText(0, Cable), "");
    QCOMPARE(cellText(0, R), "75");
}

// A plant of one bus with branches and a lone segment: the Bus and Abzweig von columns shown,
// the Abzweig von list offering the bus's other segments, the Mastertyp list the catalogue, the
// detail the bus's diagram with the segment marked and its figures, a named master's budget.
void PlantWindowTest::aBusInTheWindow()
{
    const QString path = m_folder->filePath("bus.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("segment;R;C;N;L;bus;parent\nStamm;71;120;0;0,3;Nord;\n"
               "Ast A;71;120;125;0,1;Nord;Stamm\nKeller;75;50;50;1;;\n"
               "Ast B;71;120;125;0,15;Nord;Stamm\n");
    file.close();
    openPlant(path);
    QTableView &table = m_window->table();
    auto &model = m_window->model();
    const int bus = int(planner::inputColumn("bus")), parent = int(planner::inputColumn("parent")),
              master = int(planner::inputColumn("master"));
    QVERIFY(!table.isColumnHidden(bus));
    QVERIFY(!table.isColumnHidden(parent));
    QVERIFY(table.isColumnHidden(master));
    QCOMPARE(cellText(3, kHighest), "300 Bits/s");
    QCOMPARE(m_window->summary().countLine(),
             "2 Busse (1 mit mehreren Segmenten, 1 Segment für sich), 2 beurteilt, 0 ohne "
             "Baudrate oder nicht beurteilbar");
    QCOMPARE(m_window->summary().failingLine(), "Bei 2400 Bits/s scheitert 1 Bus: Nord");

    // The branch point from the list: the bus's segments but the row's own.
    table.setCurrentIndex(model.index(1, parent));
    table.edit(model.index(1, parent));
    QPointer<QComboBox> parents = table.viewport()->findChild<QComboBox *>("parentEditor");
    QVERIFY(parents != nullptr);
    QStringList offered;
    for (int i = 0; i < parents->count(); ++i)
        offered << parents->itemText(i);
    QCOMPARE(offered, (QStringList{"Stamm", "Ast B"}));
    parents->showPopup();
    QTRY_VERIFY(parents->view()->isVisible());
    parents->view()->setCurrentIndex(parents->model()->index(1, 0));
    QTest::keyClick(parents->view(), Qt::Key_Return);
    QTRY_VERIFY(parents.isNull());
    // Ast A now hangs off Ast B: the farthest, and its drop adds up along the path.
    QCOMPARE(cellText(1, parent), "Ast B");
    table.setCurrentIndex(model.index(1, planner::inputColumn("segment")));
    const planner::SegmentDetail &detail = m_window->detail();
    auto *figures = detail.findChild<QLabel *>("busFigures");
    QVERIFY(figures != nullptr);
    QTRY_VERIFY(figures->text().contains("Am weitesten: Ast A"));
    QVERIFY(detail.busDiagram()->isVisibleTo(m_window.get()));
    QVERIFY(detail.busDiagram()->marked().has_value());
    QCOMPARE(detail.busDiagram()->diagram().segments[*detail.busDiagram()->marked()].name, "Ast A");
    QCOMPARE(detail.busDiagram()->accessibleDescription(), "Bus Nord, gewählt: Ast A");
    action("actionUndo")->trigger();
    QCOMPARE(cellText(1, parent), "Stamm");

    // A bus that cannot be judged says why in the detail as in the table, in German.
    QVERIFY(model.setCells({{1, parent, "X"}}, "X"));
    const QString why = QStringLiteral("Bus Nord: Zeile 2: kein Segment 'X' im Bus");
    QCOMPARE(cellText(3, kMessage), why);
    table.setCurrentIndex(model.index(3, planner::inputColumn("segment")));
    QTRY_COMPARE(detail.findChild<QLabel *>("segmentMessage")->text(), "Meldung: " + why);
    action("actionUndo")->trigger();
    QCOMPARE(cellText(3, kMessage), "");

    // The lone segment: no bus shown; with a master named, the budget its figures leave.
    action("actionColumn_master")->trigger();
    QVERIFY(!table.isColumnHidden(master));
    table.setCurrentIndex(model.index(2, master));
    table.edit(model.index(2, master));
    QPointer<QComboBox> masters = table.viewport()->findChild<QComboBox *>("masterEditor");
    QVERIFY(masters != nullptr);
    QCOMPARE(masters->count(), int(model.masters().entries().size()));
    const int w60 = masters->findText("Relay W60");
    QVERIFY(w60 >= 0);
    masters->showPopup();
    QTRY_VERIFY(masters->view()->isVisible());
    masters->view()->setCurrentIndex(masters->model()->index(w60, 0));
    QTest::keyClick(masters->view(), Qt::Key_Return);
    QTRY_VERIFY(masters.isNull());
    QCOMPARE(cellText(2, master), "Relay W60");
    auto *budget = detail.findChild<QLabel *>("masterBudget");
    // The master in the documents' words: its figures, their source and the budget for 50 meters.
    QTRY_VERIFY(budget->text().startsWith("Master: Relay W60 (60 Lasteinheiten)\n"));
    QVERIFY(budget->text().contains("Quelle: Relay, Handbuch MR004, S. 6\n"));
    QVERIFY(budget->text().endsWith(
        "Budget bei 50 Zählern: U = 25,5 V − 12 V − 15 Ohm · 0,075 A = 12,375 V"));
    QVERIFY(!detail.busDiagram()->isVisibleTo(m_window.get()));
}

// The master of the rows that name none and the fault current from the Einstellungen menu:
// the rows judged again on them, both kept for the next window and named as the plan command's
// options.
void PlantWindowTest::theMasterAndTheFaultAsSettings()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    type(0, N, "60");
    type(0, L, "1,95");
    QCOMPARE(cellText(0, kHighest), "2400 Bits/s");
    auto *masters = m_window->findChild<QMenu *>("menuMaster");
    QVERIFY(masters != nullptr);
    QCOMPARE(masters->actions().front()->text(), "Standard");
    QVERIFY(masters->actions().front()->isChecked());
    QAction *w60 = nullptr;
    for (QAction *choice : masters->actions())
        if (choice->text() == "Relay W60")
            w60 = choice;
    QVERIFY(w60 != nullptr);
    w60->trigger();
    // Past the W60's 1,901 km for 60 meters.
    QCOMPARE(cellText(0, kHighest), "keine");
    QCOMPARE(m_window->model().settings().master, "Relay W60");

    // The dialog opens from the event loop.
    m_prompter->faultAnswer = "2,5";
    action("actionFaultCurrent")->trigger();
    QTRY_COMPARE(m_window->model().settings().faultMa, "2.5");
    QCOMPARE(planner::commandLineOptions(m_window->model().settings(), ','),
             (std::vector<std::string>{"--decimal-separator=,", "--master=Relay W60",
                                       "--fault-ma=2,5"}));
    m_prompter->faultAnswer = "x";
    action("actionFaultCurrent")->trigger();
    QTRY_COMPARE(m_window->model().settings().faultMa, "");
    m_prompter->faultAnswer = "2,5";
    action("actionFaultCurrent")->trigger();
    QTRY_COMPARE(m_window->model().settings().faultMa, "2.5");

    planner::PlantWindow second(std::make_unique<RecordingPrompter>());
    QCOMPARE(second.model().settings().master, "Relay W60");
    QCOMPARE(second.model().settings().faultMa, "2.5");
    masters->actions().front()->trigger();
    QCOMPARE(m_window->model().settings().master, "");
    QCOMPARE(cellText(0, kHighest), "2400 Bits/s");
}

// The user's masters.csv, loaded as main() loads it: its entries offered and judged by; one
// that cannot be read told once, the shipped masters standing.
void PlantWindowTest::theUsersMastersAreOffered()
{
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("mbusplan")));
    const QString userMasters = m_folder->filePath(QStringLiteral("mbusplan/masters.csv"));
    const QByteArray header = "designation;unit_loads;space_v;ri_ohm;rated_ma;cutoff_ma;"
                              "warning_ma;reply_ma;master_nf;slave_nf;budget_300_nf;"
                              "budget_2400_nf;budget_9600_nf;source;note\n";
    const QByteArray folder = QFile::encodeName(m_folder->path());
    const auto loaded = [&](const QByteArray &row) {
        QFile file(userMasters);
        if (!file.open(QIODevice::WriteOnly))
            return std::shared_ptr<const planner::CatalogueInForce>();
        file.write(header + row);
        file.close();
        planner::CatalogueInForce catalogues =
            planner::loadCatalogueInForce(plan::catalogueSources(folder.constData(), nullptr));
        catalogues.masters =
            planner::loadMastersInForce(plan::masterCatalogueSources(folder.constData(), nullptr));
        return std::make_shared<const planner::CatalogueInForce>(std::move(catalogues));
    };

    auto prompter = std::make_unique<RecordingPrompter>();
    auto *told = &prompter->told;
    planner::PlantWindow own(loaded("Eigener Master;40;26;0;60;100;;20;;;;;;ein Datenblatt;\n"),
                             std::move(prompter));
    own.show();
    QTest::qWait(50);
    QVERIFY(told->empty());
    QVERIFY(own.model().masters().find("Eigener Master") != nullptr);
    QVERIFY(own.model().setCells(
        {{0, N, "10"}, {0, int(planner::inputColumn("master")), "eigener master"}}, "Master"));
    QCOMPARE(own.model().masterOf(0), own.model().masters().find("Eigener Master"));
    own.table().edit(own.model().index(0, int(planner::inputColumn("master"))));
    auto *editor = own.table().viewport()->findChild<QComboBox *>("masterEditor");
    QVERIFY(editor != nullptr);
    QVERIFY(editor->findText("Eigener Master") >= 0);

    auto brokenPrompter = std::make_unique<RecordingPrompter>();
    auto *toldBroken = &brokenPrompter->told;
    planner::PlantWindow broken(loaded("Eigener Master;40;12;0;60;100;;20;;;;;;ein Datenblatt;\n"),
                                std::move(brokenPrompter));
    broken.show();
    QTRY_COMPARE(toldBroken->size(), 1u);
    QCOMPARE(toldBroken->front().text,
             "Der eigene Masterkatalog ist nicht lesbar: " + userMasters +
                 " line 2: space_v '12' of Eigener Master is not above 12 V\n"
                 "Es gelten die mitgelieferten Master.");
    QVERIFY(broken.model().masters().find("Eigener Master") == nullptr);
    QVERIFY(broken.model().masters().find("Relay W60") != nullptr);
}

// A user's cable catalogue that cannot be read: the window it is handed to says so once, in a
// box that names the file, the line and why, and judges by the shipped entries, which its Kabel
// column offers. Another window of the program is handed the catalogue without the problem.
void PlantWindowTest::aBrokenUserCatalogueIsToldOnce()
{
    const QString userCatalogue = m_folder->filePath(QStringLiteral("mbusplan/cables.csv"));
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("mbusplan")));
    QFile file(userCatalogue);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("designation;resistance_ohm_per_km;basis;loop_ohm_per_km;capacitance_nf_per_km;"
               "source\nEigenes Kabel;10;both;20;100;ein Datenblatt\n");
    file.close();
    const QByteArray folder = QFile::encodeName(m_folder->path());
    auto loaded = std::make_shared<const planner::CatalogueInForce>(
        planner::loadCatalogueInForce(plan::catalogueSources(folder.constData(), nullptr)));

    auto prompter = std::make_unique<RecordingPrompter>();
    auto *told = &prompter->told;
    planner::PlantWindow first(loaded, std::move(prompter));
    first.show();
    QTRY_COMPARE(told->size(), 1u);
    QCOMPARE(told->front().icon, QMessageBox::Warning);
    QCOMPARE(told->front().text,
             "Der eigene Kabelkatalog ist nicht lesbar: " + userCatalogue +
                 " line 2: the basis 'both' of Eigenes Kabel is neither conductor nor loop\n"
                 "Es gelten die mitgelieferten Kabel.");

    auto secondPrompter = std::make_unique<RecordingPrompter>();
    auto *toldSecond = &secondPrompter->told;
    planner::PlantWindow second(std::make_shared<const planner::CatalogueInForce>(
                                    planner::CatalogueInForce{loaded->catalogue, {}}),
                                std::move(secondPrompter));
    second.show();
    QTest::qWait(50);
    QVERIFY(toldSecond->empty());
    QCOMPARE(told->size(), 1u);

    // The shipped entries stand, in the editor and in judging.
    const plan::CableCatalogue &catalogue = first.model().catalogue();
    QCOMPARE(catalogue.files().size(), 1u);
    QCOMPARE(catalogue.files().front().origin, plan::kCompiledIn);
    planner::PlantModel &model = first.model();
    QVERIFY(model.setCells({{0, Cable, "LiYY 2x0,5"}, {0, R, ""}}, "Katalog"));
    QCOMPARE(model.judged(0).segment.resistance, "78");
    first.table().edit(model.index(0, Cable));
    auto *editor = first.table().viewport()->findChild<QComboBox *>("cableEditor");
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->count(), int(catalogue.entries().size()));
    QCOMPARE(editor->findText("Eigenes Kabel"), -1);
}

// The Einstellungen menu's options judge as the plan command's, and are kept.
void PlantWindowTest::thePlansOptionsAsSettings()
{
    openPlant();
    auto &model = m_window->model();
    m_prompter->unitLoadsAnswer = 55;
    action("actionMasterUnitLoads")->trigger();
    QTRY_COMPARE(model.settings().masterUnitLoads, 55);
    QCOMPARE(m_prompter->unitLoadsOffered, (std::vector<std::optional<std::int32_t>>{{}}));
    QCOMPARE(cellText(2, kLimit300), "Master"); // Haus B: 150 meters
    QCOMPARE(cellText(2, kMargin300), "-95 Zähler");
    QCOMPARE(m_window->summary().rateLine(),
             "Anlage: keine Baudrate, bei der jedes Segment arbeitet");
    QVERIFY(!m_window->isWindowModified());
    // Its own column wins.
    QVERIFY(model.setData(model.index(2, MasterUl), "250"));
    QCOMPARE(cellText(2, kLimit300), "Versorgung");
    m_window->table().setCurrentIndex(model.index(2, MasterUl));
    QTRY_COMPARE(m_window->detail().findChild<QLabel *>("segmentMaster")->text(),
                 "Master: speist 250 Lasteinheiten (aus der Spalte)");

    action("actionCheckCables")->trigger();
    QVERIFY(model.setData(model.index(0, Cable), "Klingeldraht"));
    QCOMPARE(cellText(0, kMessage), "Kabel 'Klingeldraht' steht nicht im Katalog");
    const int columns = model.columnCount();
    m_window->table().setCurrentIndex(model.index(0, kMessage));
    action("actionCommissioning")->trigger();
    QCOMPARE(model.columnCount(), columns + 5);
    QCOMPARE(model.headerData(kFigures, Qt::Horizontal).toString(), "Schleife (Ohm)");
    QCOMPARE(cellText(0, kFigures + 3), "11,25");
    // The current cell stays where it was: the message, left of the figures.
    QCOMPARE(m_window->table().currentIndex(), model.index(0, kMessage));
    QCOMPARE(m_window->statusBar()->currentMessage(),
             "Jede Zeile neu beurteilt, wie mbuscalc plan --decimal-separator=, "
             "--master-ul=55 --check-cables --commissioning");

    // Kept: a new window judges by them.
    planner::PlantWindow next(std::make_unique<RecordingPrompter>());
    QCOMPARE(next.model().settings(), (planner::PlanSettings{55, true, true}));
    QVERIFY(next.findChild<QAction *>("actionCommissioning")->isChecked());
    // None again.
    m_prompter->unitLoadsAnswer = std::optional<std::int32_t>{};
    action("actionMasterUnitLoads")->trigger();
    QTRY_COMPARE(model.settings().masterUnitLoads, std::nullopt);
    QCOMPARE(m_prompter->unitLoadsOffered.back(), 55);
    QCOMPARE(QSettings().contains("plan/masterUnitLoads"), false);
}

// The detail names the segment's own rules: the spread supply's figures, the master, and the
// commissioning sheet beside what was measured.
void PlantWindowTest::theSegmentsOwnRulesInDetail()
{
    openPlant();
    auto &model = m_window->model();
    const QWidget &detail = m_window->detail();
    const auto label = [&](const char *name) { return detail.findChild<QLabel *>(name)->text(); };
    QVERIFY(model.setCells({{0, MasterUl, "40"},
                            {0, Distribution, "even"},
                            {0, Distribution + 1, "170"},
                            {0, Distribution + 3, "5,7"}},
                           "eigene Regeln"));
    m_window->table().setCurrentIndex(model.index(0, Segment));
    QTRY_COMPARE(label("segmentDistribution"), "Verteilung der Zähler: gleichmäßig verteilt");
    QCOMPARE(detail.findChild<QLineEdit *>("spreadLength")->text(), "5,577");
    QCOMPARE(detail.findChild<QLineEdit *>("spreadCount")->text(), "141");
    QVERIFY(detail.findChild<QLineEdit *>("spreadLength")->isVisibleTo(m_window.get()));
    QCOMPARE(label("segmentMaster"), "Master: speist 40 Lasteinheiten (aus der Spalte)");
    QCOMPARE(label("sentence300"),
             "300 Bits/s: nicht möglich – der Master speist 40 Lasteinheiten; 10 Zähler zu viel.");
    const QStringList sheet{
        label("sheetPlanned1"), label("sheetMeasured1"), label("sheetDeviation1"),
        label("sheetPlanned2"), label("sheetPlanned3"),  label("sheetPlanned4"),
        label("sheetPlanned5"), label("sheetMeasured5"), label("sheetDeviation5")};
    QCOMPARE(sheet, (QStringList{"150 Ohm", "170 Ohm", "über 10 %", "150 nF", "75 mA", "11,25 V",
                                 "5,7375 V", "5,7 V", "im Rahmen"}));
    const plan::ChartData &chart = m_window->detail().chart()->data();
    QCOMPARE(chart.masterUnitLoads, 40);
    QCOMPARE(chart.curves.back().kind, plan::CurveKind::SpreadSupply);

    // The window's rule: no spread figures, no master.
    model.undoStack()->undo();
    QTRY_VERIFY(!detail.findChild<QLineEdit *>("spreadLength")->isVisibleTo(m_window.get()));
    QCOMPARE(label("segmentMaster"), "Master: ohne Grenze der Lasteinheiten");
    QVERIFY(!detail.findChild<QLabel *>("sheetPlanned5")->isVisibleTo(m_window.get()));
}

// A long result shows its start, minus sign and all, as the fixed window's fields do; the
// test runs at 1x and at 2x.
void PlantWindowTest::theDetailShowsEachFieldFromItsStart()
{
    openPlant();
    auto &model = m_window->model();
    const planner::SegmentDetail &detail = m_window->detail();
    QVERIFY(model.setCells({{0, R, "52"}, {0, C, "120"}, {0, N, "300"}}, "lang"));
    m_window->table().setCurrentIndex(model.index(0, Segment));
    QLineEdit *at9600 = detail.findChild<QLineEdit *>("Edit15");
    QTRY_VERIFY(at9600->text().startsWith(QLatin1Char('-')));
    // The caret at the text's end scrolls a text longer than its field to show the end: at its
    // start, the field shows the start whatever its width.
    for (const QLineEdit *field : detail.fields())
        QVERIFY2(field->text().isEmpty() || field->cursorPosition() == 0,
                 qPrintable(field->objectName() + ": " + field->text()));
}

// The verdict's sentences and the Reserve cell read to the metre and in whole meters, rounded
// toward less room; the fixed window's fields beside them keep that window's texts.
void PlantWindowTest::theVerdictsNumbersAreRoundedForReaders()
{
    openPlant();
    auto &model = m_window->model();
    const planner::SegmentDetail &detail = m_window->detail();
    // The capacitance allows (1000 - 60) / 120 km at 300 Bits/s, (100 - 60) / 120 at 9600.
    QVERIFY(model.setCells({{0, R, "20"}, {0, C, "120"}, {0, N, "60"}, {0, L, "2"}}, "lang"));
    m_window->table().setCurrentIndex(model.index(0, Segment));
    const auto label = [&](const char *name) { return detail.findChild<QLabel *>(name)->text(); };
    QTRY_COMPARE(label("sentence300"), "300 Bits/s: möglich – die Kapazität erlaubt 7,833 km; "
                                       "Reserve 5,833 km, 206 Zähler frei.");
    QCOMPARE(label("sentence9600"), "9600 Bits/s: nicht möglich – die Kapazität erlaubt 0,333 "
                                    "km; 1,667 km zu lang, 200 Zähler zu viel.");
    QStringList fields;
    for (const QLineEdit *field : detail.fields())
        fields << field->text();
    QVERIFY2(fields.contains("7,83333333333333"), qPrintable(fields.join(' ')));
    const QModelIndex reserve = model.index(0, kMargin300);
    QCOMPARE(model.data(reserve, Qt::DisplayRole).toString(), "5,833 km, 206 Zähler");
    QCOMPARE(model.data(reserve, Qt::ToolTipRole).toString(),
             Qt::convertFromPlainText("5,83333333333333 km, 206 Zähler"));
}

// The fixed window's fields beside the verdict say what they are, so that the summary's one
// rate is not read as the segment's.
void PlantWindowTest::theDetailSaysWhoseFieldsItShows()
{
    openPlant();
    m_window->table().setCurrentIndex(m_window->model().index(3, Segment));
    const auto label = [&](const char *name) {
        return m_window->detail().findChild<QLabel *>(name);
    };
    QTRY_COMPARE(label("segmentHighestRate")->text(), "Das Segment arbeitet bei keiner Baudrate.");
    QCOMPARE(m_window->detail().findChild<QLineEdit *>("Edit16")->text(), "2400");
    QVERIFY(label("fieldsNote") != nullptr);
    QCOMPARE(label("fieldsNote")->text(),
             "Die Felder zeigen, was das Programm mbusplan für dieselben Eingaben zeigt; seine "
             "Zusammenfassung nennt stets 2400 Bits/s. Ob das Segment arbeitet, sagt das Urteil.");
    QVERIFY(label("fieldsNote")->isVisibleTo(m_window.get()));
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
                          << "Die Anlage „plant.csv“ lässt sich nicht öffnen: Zeile 1: keine "
                             "Spalte „segment“: die Kopfzeile lautet „ ELF    ÿþ;<b>“ (ihre "
                             "Zellen getrennt durch „;“, „,“ oder einen Tabulator)"
                          << false;
    QTest::newRow("bad lines")
        << QByteArray("segment;R;C;N;L\nS1;75;50;50;2\nS2;75\nS3;75;50;50;2\n<i>S4</i>;1;2;3;4;5\n")
        << 2
        << "„plant.csv“ ist nicht ganz lesbar. Geöffnet sind die 2 Zeilen, die sich lesen "
           "ließen; 2 nicht:\nZeile 3 hat 2 Zellen, die Kopfzeile hat 5\nZeile 5 hat 6 Zellen, "
           "die Kopfzeile hat 5"
        << true;
    // A quote never closed takes the lines after it into its row: each of them is named.
    QTest::newRow("an unclosed quote")
        << QByteArray("segment;R;C;N;L\nS1;75;50;50;2\nS2;\"75;50;50;2\nS3;75;50;50;2\n"
                      "S4;75;50;50;2\n")
        << 1
        << "„plant.csv“ ist nicht ganz lesbar. Geöffnet ist die eine Zeile, die sich lesen "
           "ließ; 3 nicht:\nZeilen 3–5 wurden nicht gelesen: Zeile 3 öffnet ein "
           "Anführungszeichen, das nie geschlossen wird"
        << true;
    // What the reader found, in the window's words.
    QTest::newRow("an old workbook")
        << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10) << 1
        << "Die Anlage „plant.csv“ lässt sich nicht öffnen: eine Excel-97-2003-Arbeitsmappe "
           "(.xls), die nicht gelesen wird: speichern Sie sie als .xlsx, .ods oder CSV"
        << false;
    QTest::newRow("a damaged workbook")
        << QByteArray("PK\x03\x04 and nothing of a zip") << 1
        << "Die Anlage „plant.csv“ lässt sich nicht öffnen: eine beschädigte oder unvollständige "
           "Tabellendatei, die nicht gelesen wird"
        << false;
    QFile kinds(QStringLiteral(MBUS_PLANTS_DATA "/kinds.xlsx"));
    QVERIFY(kinds.open(QIODevice::ReadOnly));
    QTest::newRow("cells of other kinds")
        << kinds.readAll() << 4
        << "„plant.csv“ ist nicht ganz lesbar. Geöffnet sind die 4 Zeilen, die sich lesen "
           "ließen; 4 nicht:\nZelle G5 enthält ein Datum\nZelle E6 enthält eine Uhrzeit\n"
           "Zelle F7 enthält einen Wahrheitswert\nZelle D8 enthält einen Fehlerwert"
        << true;
    // The reader's own reason, not the errno it keeps beside it ("File too large").
    QTest::newRow("a line of more than 1 MiB")
        << (QByteArray("segment;R;C;N;L\nS1;75;50;50;2\nS2;") + QByteArray(1 << 20, '7') +
            QByteArray(";50;50;2\n"))
        << 1
        << "„plant.csv“ ist nicht ganz lesbar. Geöffnet ist die eine Zeile, die sich lesen "
           "ließ; 1 nicht:\nLesen endete nach Zeile 2: line 3 is longer than 1 MiB, the "
           "most a row may be"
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

// A file that lost lines on opening is not written over by Ctrl+S without asking: writing it
// drops them. Once it is written, the file holds what the window shows, and nothing is asked.
// A file that is not there (a recent file moved away): the box names the folder it was looked
// for in, beside the reader's own reason.
void PlantWindowTest::aMissingFileNamesItsFolder()
{
    QVERIFY(!m_window->openFile(m_folder->filePath("fehlt.csv")));
    QCOMPARE(m_prompter->told.size(), 1u);
    const QString text = m_prompter->told.front().text;
    QVERIFY2(text.startsWith("Die Anlage „fehlt.csv“ lässt sich nicht öffnen: "), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral(" (gesucht im Ordner %1)")
                               .arg(QDir::toNativeSeparators(m_folder->path()))),
             qPrintable(text));
}

void PlantWindowTest::savingOverAnIncompleteFileAsksFirst()
{
    const QString path = m_folder->filePath("plant.csv");
    const QByteArray bytes = "segment;R;C;N;L\nS1;75;50;50;2\nS2;\"75;50;50;2\nS3;75;50;50;2\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    openPlant(path);
    QCOMPARE(m_window->model().rowCount(), 1);
    QTableView &table = m_window->table();
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_prompter->askedDropLines, std::vector<QString>{"plant.csv"});
    QCOMPARE(contents(path), bytes);
    QVERIFY(m_window->isWindowModified());

    m_prompter->dropLinesAnswer = planner::Prompter::Recode::Overwrite;
    QTest::keyClick(&table, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_prompter->askedDropLines.size(), 2u);
    QCOMPARE(contents(path), "segment;R;C;N;L\nS1;75;50;50;2\n");
    QVERIFY(!m_window->isWindowModified());
    QVERIFY(m_window->model().setData(m_window->model().index(0, N), QStringLiteral("40")));
    QTest::keyClick(&table, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_prompter->askedDropLines.size(), 2u);
    QCOMPARE(contents(path), "segment;R;C;N;L\nS1;75;50;40;2\n");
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

// The form's SHA-256 is that of the bytes the window read and judged, as the plan command's is:
// a file changed on disk after opening is not what the form names. Once saved, the bytes
// written.
void PlantWindowTest::theFormNamesTheBytesJudged()
{
    const QString path = m_folder->filePath("plant.csv");
    QVERIFY(QFile::copy(kPlant, path));
    const QByteArray read = QCryptographicHash::hash(contents(path), QCryptographicHash::Sha256);
    openPlant(path);
    QFile changed(path);
    QVERIFY(changed.open(QIODevice::Append));
    changed.write("Nachher;75;50;50;1;\n");
    changed.close();
    const QString exported = m_folder->filePath("anlage.pdf");
    QVERIFY(m_window->exportTo(exported));
    QVERIFY(pdfText(exported).contains(QString::fromLatin1(read.toHex())));

    const QString saved = m_folder->filePath("saved.csv");
    QVERIFY(m_window->saveTo(saved));
    const QByteArray written =
        QCryptographicHash::hash(contents(saved), QCryptographicHash::Sha256);
    QVERIFY(m_window->exportTo(exported));
    QVERIFY(pdfText(exported).contains(QString::fromLatin1(written.toHex())));
}

// The window's form is the plan command's for the same options and fields: the same text, but
// for the program that made it.
void PlantWindowTest::exportedAndPrintedAsThePlanDrawsIt_data()
{
    QTest::addColumn<bool>("withSettings");
    QTest::newRow("the window's defaults") << false;
    QTest::newRow("the plan's options and the form's fields set") << true;
}

void PlantWindowTest::exportedAndPrintedAsThePlanDrawsIt()
{
    QFETCH(bool, withSettings);
    openPlant();
    QStringList options{"--decimal-separator=,"};
    if (withSettings) {
        m_prompter->unitLoadsAnswer = 100;
        action("actionMasterUnitLoads")->trigger();
        action("actionCheckCables")->trigger();
        action("actionCommissioning")->trigger();
        m_prompter->formFieldsAnswer = {"Wohnpark Süd", "Haus A–C", "A. Planer", "3 <b>"};
        action("actionFormFields")->trigger();
        QTRY_COMPARE(m_window->formFields().revision, "3 <b>");
        QTRY_COMPARE(m_window->model().settings().masterUnitLoads, 100);
        options << "--master-ul=100"
                << "--check-cables"
                << "--commissioning"
                << "--project=Wohnpark Süd"
                << "--site=Haus A–C"
                << "--planner=A. Planer"
                << "--revision=3 <b>";
        // Kept with the file: a window that opens it again has them.
        planner::PlantWindow again(std::make_unique<RecordingPrompter>());
        QVERIFY(again.openFile(kPlant));
        QCOMPARE(again.formFields(), *m_prompter->formFieldsAnswer);
    }
    const QString exported = m_folder->filePath("anlage.pdf");
    m_prompter->fileNames = {exported};
    action("actionExport")->trigger();
    QTRY_VERIFY(QFile::exists(exported));
    QVERIFY(m_prompter->told.empty());

    QProcess plan;
    plan.setWorkingDirectory(QStringLiteral(MBUS_PLANNER_DATA));
    plan.start(QStringLiteral(MBUSCALC_PATH),
               QStringList{"plan"} + options +
                   QStringList{"--output", m_folder->filePath("plan.pdf"), "plant.csv"});
    QVERIFY(plan.waitForFinished());
    const QString expected = pdfText(m_folder->filePath("plan.pdf"), QStringLiteral("mbusplant"));
    QVERIFY(expected.startsWith("page 1: "));
    QVERIFY(expected.contains("page 5: "));
    QVERIFY(expected.contains("Anlagenplan"));
    QCOMPARE(expected.contains("--master-ul=100"), withSettings);
    QCOMPARE(expected.contains("Wohnpark"), withSettings);
    QCOMPARE(pdfText(exported), expected);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_folder->filePath("printed.pdf"));
    QVERIFY(m_window->printOn(printer));
    QCOMPARE(pdfText(m_folder->filePath("printed.pdf")), expected);
    QCOMPARE(m_window->statusBar()->currentMessage(), "Anlagenplan an „printed.pdf“ gegeben");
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
    QCOMPARE(cells->columnCount(), kColumns);
    QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Name), "Keller");
    QCOMPARE(cells->cellAt(3, kHighest)->text(QAccessible::Name), "keine");
    QCOMPARE(cells->cellAt(1, kMargin300)->text(QAccessible::Name), "13,722 km, 274 Zähler");
    QCOMPARE(cells->columnDescription(kWorks300), "300 Bits/s");
    QCOMPARE(cells->columnDescription(MasterUl), "Master (Lasteinheiten)");
    QCOMPARE(cells->rowDescription(0), "1");
}

// The current cell wears a focus frame while the table has the focus, however it came there,
// and none without it.
void PlantWindowTest::theCurrentCellShowsTheFocus()
{
    openPlant();
    QTableView &table = m_window->table();
    auto &model = m_window->model();
    // The usual case: the current cell selected, as a click or an arrow key leaves it.
    const QModelIndex cell = model.index(1, N);
    table.setCurrentIndex(cell);
    table.setFocus();
    QTRY_VERIFY(table.hasFocus());
    const auto picture = [&] { return table.viewport()->grab(table.visualRect(cell)).toImage(); };
    const QImage focused = picture();
    m_window->detail().fields().front()->setFocus();
    QTRY_VERIFY(!table.hasFocus());
    const QImage unfocused = picture();
    // Visibly so: some pixel differs by a quarter of the colour's range at least.
    int most = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x) {
            const QColor one = focused.pixelColor(x, y), other = unfocused.pixelColor(x, y);
            most = std::max({most, std::abs(one.red() - other.red()),
                             std::abs(one.green() - other.green()),
                             std::abs(one.blue() - other.blue())});
        }
    QVERIFY2(most >= 64, qPrintable(QString::number(most)));
    // Without the focus, the current cell looks as any selected cell.
    table.selectionModel()->setCurrentIndex(model.index(2, N), QItemSelectionModel::NoUpdate);
    QVERIFY(table.selectionModel()->isSelected(cell));
    QCOMPARE(picture(), unfocused);
}

// The detail collapses from the Ansicht menu or its key, and stays so in the next window; the
// table has the larger share by default.
void PlantWindowTest::theDetailCanBeCollapsed()
{
    openPlant();
    auto *detailArea = m_window->findChild<QWidget *>("detailArea");
    QVERIFY(detailArea != nullptr);
    QVERIFY(detailArea->isVisible());
    QVERIFY(m_window->table().height() > detailArea->height());
    QVERIFY(action("actionShowDetail")->isChecked());
    QTest::keyClick(&m_window->table(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!detailArea->isVisible());
    QVERIFY(!action("actionShowDetail")->isChecked());
    m_window->close();

    planner::PlantWindow again(std::make_unique<RecordingPrompter>());
    again.show();
    QVERIFY(QTest::qWaitForWindowActive(&again));
    QVERIFY(!again.findChild<QWidget *>("detailArea")->isVisible());
    again.findChild<QAction *>("actionShowDetail")->trigger();
    QVERIFY(again.findChild<QWidget *>("detailArea")->isVisible());
    QVERIFY(again.findChild<QWidget *>("detailArea")->height() > 0);
}

// Scrolled sideways to the verdict's last columns, the Segment column stands at the left still,
// level with its rows; back at the left edge, the table's own column is shown and edited.
void PlantWindowTest::theSegmentColumnStaysInView()
{
    openPlant();
    QTableView &table = m_window->table();
    auto &model = m_window->model();
    auto *frozen = table.findChild<QTableView *>("frozenSegments");
    QVERIFY(frozen != nullptr);
    QVERIFY(!frozen->isVisible());
    QScrollBar *sideways = table.horizontalScrollBar();
    QVERIFY(sideways->maximum() > 0);
    sideways->setValue(sideways->maximum());
    QVERIFY(table.columnViewportPosition(Segment) < 0);
    QVERIFY(frozen->isVisible());
    QCOMPARE(frozen->geometry().left(), table.verticalHeader()->width() + table.frameWidth());
    QCOMPARE(frozen->columnWidth(Segment), table.columnWidth(Segment));
    for (int c = 1; c < model.columnCount(); ++c)
        QVERIFY(frozen->isColumnHidden(c));
    const QModelIndex keller = model.index(0, Segment);
    QCOMPARE(frozen->visualRect(keller).top(), table.visualRect(keller).top());
    // The columns that come with a setting are not shown twice.
    action("actionCommissioning")->trigger();
    for (int c = 1; c < model.columnCount(); ++c)
        QVERIFY(frozen->isColumnHidden(c));
    action("actionCommissioning")->trigger();
    // A wider Segment column: the frozen one follows.
    table.setColumnWidth(Segment, table.columnWidth(Segment) + 30);
    QCOMPARE(frozen->width(), table.columnWidth(Segment));

    table.setCurrentIndex(model.index(2, Segment));
    QCOMPARE(sideways->value(), 0);
    QVERIFY(!frozen->isVisible());
}

// F6 goes from the table to the verdict's text, to the detail and back to the table; Shift+F6
// the other way; with the detail collapsed, between the two others.
void PlantWindowTest::f6GoesRoundThePanes()
{
    openPlant();
    QTableView &table = m_window->table();
    table.setFocus();
    QTRY_VERIFY(table.hasFocus());
    const auto press = [&](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, modifiers);
        return QApplication::focusWidget();
    };
    QWidget *verdict = press();
    QVERIFY(m_window->summary().isAncestorOf(verdict));
    QCOMPARE(press(), m_window->detail().fields().front());
    QCOMPARE(press(), &table);
    QCOMPARE(press(Qt::ShiftModifier), m_window->detail().fields().front());
    QCOMPARE(press(Qt::ShiftModifier), verdict);
    action("actionShowDetail")->trigger();
    QCOMPARE(press(), &table);
    QCOMPARE(press(), verdict);
    action("actionShowDetail")->trigger();
}

// A new user's window fits its screen and stands centred on it, and its first box (a broken
// user catalogue's, told as it starts) stands centred over it.
void PlantWindowTest::theFirstBoxStandsOverTheWindow()
{
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("mbusplan")));
    QFile file(m_folder->filePath(QStringLiteral("mbusplan/cables.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("designation;resistance_ohm_per_km;basis;loop_ohm_per_km;capacitance_nf_per_km;"
               "source\nEigenes Kabel;10;both;20;100;ein Datenblatt\n");
    file.close();
    const QByteArray folder = QFile::encodeName(m_folder->path());
    QSettings().clear();
    QRect box;
    onceShown<QMessageBox>(this, [&](QMessageBox *shown) {
        box = shown->frameGeometry();
        shown->done(0);
    });
    planner::PlantWindow window(std::make_shared<const planner::CatalogueInForce>(
        planner::loadCatalogueInForce(plan::catalogueSources(folder.constData(), nullptr))));
    window.show();
    QTRY_VERIFY(box.isValid());
    const QRect room = window.screen()->availableGeometry();
    const QRect placed = window.frameGeometry();
    QVERIFY2(room.contains(placed), qPrintable(QStringLiteral("%1x%2 at %3,%4 on %5x%6")
                                                   .arg(placed.width())
                                                   .arg(placed.height())
                                                   .arg(placed.x())
                                                   .arg(placed.y())
                                                   .arg(room.width())
                                                   .arg(room.height())));
    QVERIFY((placed.center() - room.center()).manhattanLength() <= 2);
    QVERIFY2((box.center() - placed.center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("box centred at %1,%2, the window at %3,%4")
                            .arg(box.center().x())
                            .arg(box.center().y())
                            .arg(placed.center().x())
                            .arg(placed.center().y())));
}

// The file dialogs open in their detail view wide enough for every column, and at the size the
// user left them the time before.
void PlantWindowTest::theFileDialogsShowTheirColumns()
{
    planner::DialogPrompter prompter;
    QSize opened;
    bool columnsShown = false;
    onceShown<QFileDialog>(this, [&](QFileDialog *dialog) {
        opened = dialog->size();
        const auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        columnsShown = tree != nullptr && tree->isVisible() && tree->header()->count() >= 4 &&
                       tree->header()->length() <= tree->viewport()->width();
        dialog->resize(opened - QSize(40, 30));
        dialog->reject();
    });
    QCOMPARE(prompter.openFileName(m_window.get(), m_folder->path()), QString());
    QVERIFY(columnsShown);
    QSize again;
    onceShown<QFileDialog>(this, [&](QFileDialog *dialog) {
        again = dialog->size();
        dialog->reject();
    });
    QCOMPARE(prompter.saveFileName(m_window.get(), QStringLiteral("Speichern unter"),
                                   m_folder->filePath("plant.csv"), planner::plantFileFilter()),
             QString());
    QCOMPARE(again, opened - QSize(40, 30));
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
