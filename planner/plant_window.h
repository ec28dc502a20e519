#pragma once
// mbusplant's window, "M-Bus Anlagenplanung": the plant as a table (PlantModel in a
// QTableView), its verdict always in view above it (PlantSummary), the selected segment in
// detail beside it (SegmentDetail), and every action in a menu, most with a standard shortcut.
//
//   a key typed in a cell -> the view's editor -> PlantModel::setData: one undo step
//     -> the row's verdict cells and the plant's verdict at once; the detail of the current row
//        right after (its chart takes the longest)
//   Datei     Neu, Öffnen, Zuletzt geöffnet, Speichern, Speichern unter, Angaben zum Formular,
//             Als PDF exportieren, Drucken, Beenden
//   Bearbeiten  Rückgängig, Wiederholen, Ausschneiden, Kopieren, Einfügen, Inhalt löschen, Alles
//             auswählen, and the rows: anfügen, einfügen, löschen, duplizieren, nach oben/unten
//   Ansicht   the segment's detail shown or not (Ctrl+Shift+D), the next and previous pane (F6,
//             Shift+F6: the table, the verdict's text, the detail), the optional columns
//   Einstellungen  the decimal separator (the locale's, or ',' or '.'), and what the plan
//             command takes as options (planner/plan_settings.h): the master's unit loads,
//             the master (Mastertyp) of every row that names none, the fault current, cables
//             checked against the catalogue, the commissioning figures as columns
// Settings (window size, last folder, recent files, the separator, the plan's options, the
// form's fields by plant file) go through WindowSettings (planner/window_settings.h), in the XDG
// config folder. Boxes and dialogs go through a Prompter (planner/prompter.h).
//
// A plant read from a spreadsheet (.xlsx, .ods) is saved under another name as CSV, never
// written over; a CSV file is saved back with the delimiter it was read with, in UTF-8, and
// where it was read in another encoding the window says so when it opens it and asks before
// writing over it, as it does where lines of it could not be read (writing over drops them).

#include <array>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QTimer>

#include "planner/catalogue.h"
#include "planner/form_fields.h"
#include "planner/plan_settings.h"
#include "planner/plant_io.h"
#include "planner/prompter.h"
#include "planner/recent_files.h"
#include "planner/window_settings.h"

class QAction;
class QActionGroup;
class QMenu;
class QPrinter;
class QScrollArea;
class QSplitter;
class QTableView;

namespace planner {

class PlantModel;
class PlantTable;
class PlantSummary;
class SegmentDetail;

class PlantWindow final : public QMainWindow {
    Q_OBJECT
public:
    // The window judges by the catalogue it is handed; where the catalogue carries a problem
    // (the user's file left out), a box says so once the window stands. A second window of the
    // same program is handed the catalogue without the problem already told. The prompter shows
    // the boxes and dialogs; by default the real ones.
    PlantWindow(std::shared_ptr<const CatalogueInForce> catalogue,
                std::unique_ptr<Prompter> prompter = nullptr, QWidget *parent = nullptr);
    // The same with the catalogue of the environment's config folders, loaded for this window.
    explicit PlantWindow(std::unique_ptr<Prompter> prompter = nullptr, QWidget *parent = nullptr);
    ~PlantWindow() override;

    // Opens the plant file, asking first where unsaved changes would be lost; a file that cannot
    // be read is named in a box. False where nothing was opened.
    bool openFile(const QString &path);
    // Saves to the file (and makes it the window's file); a failure is named in a box.
    bool saveTo(const QString &path);
    // Writes the documentation form; a failure is named in a box.
    bool exportTo(const QString &path);
    bool printOn(QPrinter &printer);

    PlantModel &model() { return *m_model; }
    QTableView &table();
    PlantSummary &summary() { return *m_summary; }
    SegmentDetail &detail() { return *m_detail; }
    const QString &filePath() const { return m_path; }
    // How the window's file was read; UTF-8 CSV once it is saved.
    const ReadAs &readAs() const { return m_readAs; }
    // The decimal separator in force: the setting's, or the locale's.
    char separator() const;
    // The form's fields for the plant as it stands.
    const FormFields &formFields() const { return m_formFields; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpTable();
    // Returns the splitter between the table and the detail.
    QSplitter *layOut();
    void connectModel();
    void createActions();
    void createFileMenu();
    void createEditMenu();
    void createViewMenu();
    void createSettingsMenu();
    // The Rückgängig (or Wiederholen) entry: the word and the step's name, the word alone where
    // there is no step.
    QAction *undoAction(bool redo);
    QAction *action(const char *name, const QString &text, const QKeySequence &keys,
                    void (PlantWindow::*slot)(), bool opensDialog = false);
    void newPlant();
    void open();
    void save();
    void saveAs();
    void editFormFields();
    void exportPdf();
    void print();
    void copy();
    void cut();
    void paste();
    void clearCells();
    void appendRow();
    void insertRow();
    void removeRows();
    void duplicateRows();
    void moveUp();
    void moveDown();
    void about();

    // Opens the file without asking about unsaved changes.
    bool loadFile(const QString &path);
    bool saveDocument();
    bool saveDocumentAs();
    // Whether the window may drop the plant: it is saved, or the user saves or discards it.
    bool mayDropPlant();
    // The window's file, how it was read and the digest of its bytes read or written.
    void setFile(const QString &path, const ReadAs &readAs = {}, const std::string &sha256 = {});
    void updateTitle();
    void plantChanged();
    void showCurrentSegment();
    void keepCurrentIndex();
    std::vector<int> selectedRows() const;
    // The selected rows as one run, or none where they are not neighbours.
    std::optional<std::pair<int, int>> selectedRun() const;
    void moveSelection(int delta);
    // Selects the rows from first to last, whole, with the row first's cell in column current:
    // after a row command, what it made or moved, so that the next command acts there.
    void selectRows(int first, int last, int column);
    void setSeparatorSetting(const QString &setting);
    void askMasterUnitLoads();
    void createMasterMenu(QMenu *settingsMenu);
    void askFaultCurrent();
    void changePlanSettings(const PlanSettings &settings);
    void sizeColumns(int first, int last);
    // Shows the optional input columns the plant uses, hides the others (and the deviations of
    // measured values not shown).
    void showColumnsInUse();
    void applyColumnVisibility();
    // The input columns shown from column on, in their order: where a pasted block goes.
    std::vector<int> shownInputColumns(int column) const;
    // A cable chosen from the Kabel list: its R and C from the catalogue into the row.
    void chooseCable(int row, const QString &designation);
    // The panes F6 goes round: the table, the verdict's text, the detail (where it is shown).
    std::vector<QWidget *> panes() const;
    void focusPane(int step);
    void focusNextPane();
    void focusPreviousPane();
    void placeForANewUser();
    void tellCatalogueProblem();
    QString displayName() const;

    // For each optional input column: its action in Ansicht > Spalten (checked: shown).
    std::array<QAction *, kInputColumnCount> m_columnActions{};
    std::shared_ptr<const CatalogueInForce> m_catalogue;
    std::unique_ptr<Prompter> m_prompter;
    PlantModel *m_model;
    PlantTable *m_table;
    PlantSummary *m_summary;
    SegmentDetail *m_detail;
    QMenu *m_recentMenu = nullptr;
    QActionGroup *m_separators = nullptr;
    QAction *m_checkCables = nullptr;
    QAction *m_commissioning = nullptr;
    QAction *m_showDetail = nullptr;
    QScrollArea *m_detailArea = nullptr;
    WindowSettings m_settings;
    RecentFiles m_recentFiles{m_settings};
    QTimer m_detailTimer;
    QString m_path;
    ReadAs m_readAs;
    std::string m_sha256;
    // The lines of the window's file that did not become rows on opening, until it is saved.
    std::size_t m_linesLeftOut = 0;
    FormFields m_formFields;
};

} // namespace planner
