/*
 * Runs the planner's main window around one PlantModel: the PlantTable edits it, PlantSummary
 * shows its verdict and SegmentDetail the current row's. Menu actions call into the model and its
 * undo stack for edits, into the Prompter for every question and message, and into m_settings for
 * what outlives the window. The model's plantChanged refreshes the summary at once and starts a
 * zero-interval timer; a change of current row starts it too, and it then shows the current
 * segment. Files pass through openPlant and savePlantAs. The path, the way the file was read and
 * its digest are kept for saving and for the exported form.
 */
#include "planner/plant_window.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "generated/version.h"
#include "plan/plan_options.h"
#include "plan/verdict_words.h"
#include "planner/catalogue.h"
#include "planner/cell_block.h"
#include "planner/column_widths.h"
#include "planner/list_editor.h"
#include "planner/masters.h"
#include "planner/plant_export.h"
#include "planner/plant_io.h"
#include "planner/plant_model.h"
#include "planner/plant_summary.h"
#include "planner/plant_table.h"
#include "planner/segment_detail.h"
#include "planner/table_header.h"
#include "platform/decimal_separator.h"

namespace planner {

namespace {

const QString kCaption = QStringLiteral("M-Bus Anlagenplanung");

// Converts to the file system's local 8-bit encoding, the form the std::string file functions
// take.
std::string localName(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// The size is taken from the view, so the text need not end in a null character.
QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString qtEncoding(files::Encoding encoding)
{
    return qt(files::encodingName(encoding));
}

} // namespace

// Loads the catalogues from plan::catalogueSources before the window is built and hands them,
// shared, to the other constructor.
PlantWindow::PlantWindow(std::unique_ptr<Prompter> prompter, QWidget *parent)
    : PlantWindow(
          std::make_shared<const CatalogueInForce>(loadCatalogueInForce(plan::catalogueSources())),
          std::move(prompter), parent)
{
}

// The model's cable and master catalogues are aliasing pointers into the one CatalogueInForce and
// share its ownership, so it lives as long as the model holds either. Without a Prompter, a
// DialogPrompter asks.
PlantWindow::PlantWindow(std::shared_ptr<const CatalogueInForce> catalogue,
                         std::unique_ptr<Prompter> prompter, QWidget *parent)
    : QMainWindow(parent), m_catalogue(std::move(catalogue)),
      m_prompter(prompter ? std::move(prompter) : std::make_unique<DialogPrompter>()),
      m_model(new PlantModel(
          std::shared_ptr<const plan::CableCatalogue>(m_catalogue, &m_catalogue->catalogue),
          std::shared_ptr<const plan::MasterCatalogue>(m_catalogue,
                                                       &m_catalogue->masters.catalogue),
          this)),
      m_table(new PlantTable), m_summary(new PlantSummary), m_detail(new SegmentDetail)
{
    setObjectName(QStringLiteral("plantWindow"));
    m_model->setSettings(m_settings.plan());
    m_model->setDocument(planner::newPlant(), m_settings.separator());
    // The table is set up before layOut places it and before createActions gives it its cell
    // actions. createActions also makes m_showDetail and the column actions that are read below.
    setUpTable();
    QSplitter *splitter = layOut();
    createActions();
    // The complete Tab order: the table, then the detail's fields.
    QWidget *previous = m_table;
    for (QWidget *field : m_detail->fields()) {
        setTabOrder(previous, field);
        previous = field;
    }
    connectModel();

    // Without a geometry or split kept from an earlier close, the window places itself and the
    // split gives the table seven tenths: at 800 pixels high, 560 and 240.
    if (!restoreGeometry(m_settings.geometry()))
        placeForANewUser();
    // The table the larger share: a plant is surveyed there, the detail is one segment's.
    if (!splitter->restoreState(m_settings.splitterState()))
        splitter->setSizes({height() * 7 / 10, height() * 3 / 10});
    // The detail's visibility as last kept, set on the action and on the area alike.
    m_showDetail->setChecked(m_settings.detailShown());
    m_detailArea->setVisible(m_showDetail->isChecked());

    // An empty path titles the window "Unbenannt".
    setFile({});
    showColumnsInUse();
    // These calls do once, for the plant as it stands now, what the model's signals do on later
    // changes.
    keepCurrentIndex();
    plantChanged();
    showCurrentSegment();
    // The verdict's text is read by keyboard too (F6 reaches it; Tab keeps to the table and the
    // detail's fields).
    for (QLabel *line : m_summary->findChildren<QLabel *>()) {
        // Click focus keeps the labels out of the Tab chain, while setFocus, which F6 uses, still
        // reaches them.
        line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        line->setFocusPolicy(Qt::ClickFocus);
    }
    m_table->setFocus();
    // Once the window stands: a box needs it as its parent.
    QTimer::singleShot(0, this, &PlantWindow::tellCatalogueProblem);
}

void PlantWindow::placeForANewUser()
{
    // Where the screen has room for it, the default size, else nine tenths of the room (the
    // rest for the window's frame, unknown before it is shown); centred on the screen by the
    // window itself, so that a box it shows before a window manager would place it (the user
    // catalogue's, a file's named on the command line) stands centred over it.
    const QRect room = screen()->availableGeometry();
    // For example, an available area of 1366 by 728 bounds the default to 1229 by 655, and one of
    // 1920 by 1040 leaves 1280 by 800.
    const QSize size = QSize(1280, 800).boundedTo(room.size() * 9 / 10);
    resize(size);
    move(room.center() - QPoint(size.width() / 2, size.height() / 2));
}

QTableView &PlantWindow::table()
{
    return *m_table;
}

void PlantWindow::setUpTable()
{
    m_table->setHorizontalHeader(new TableHeader(m_table));
    m_table->setObjectName(QStringLiteral("plantTable"));
    m_table->setAccessibleName(QStringLiteral("Segmente der Anlage"));
    m_table->setModel(m_model);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Any key typed on a cell starts editing it, as in a spreadsheet.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    // Tab leaves the table for the next control; while a cell is edited it goes to the next
    // input cell, as in a spreadsheet (planner/plant_table.h).
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font's plus eight pixels; it must be set before freezeFirstColumn
    // copies it.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->freezeFirstColumn();
    // Each list column gets its own delegate. The offers are built by the lambdas at the time they
    // are called, from the separator and catalogue in force then. A cable chosen from the list
    // goes through chooseCable, which fills in its values.
    m_table->setItemDelegateForColumn(
        int(inputColumn("cable")),
        new ListDelegate(
            [this] { return cableOffers(m_catalogue->catalogue, m_model->separator()); },
            QStringLiteral("cableEditor"), QStringLiteral("Kabel"), m_table,
            [this](const QModelIndex &index, const QString &text) {
                chooseCable(index.row(), text);
            }));
    m_table->setItemDelegateForColumn(
        int(inputColumn("master")),
        new ListDelegate(
            [this] { return masterOffers(m_catalogue->masters.catalogue, m_model->separator()); },
            QStringLiteral("masterEditor"), QStringLiteral("Mastertyp"), m_table));
    // The parent column's offers depend on the row: they are the branch points the model gives for
    // it.
    m_table->setItemDelegateForColumn(
        int(inputColumn("parent")),
        new ListDelegate(ListDelegate::OffersAt([this](const QModelIndex &index) {
                             return branchOffers(m_model->branchPoints(index.row()));
                         }),
                         QStringLiteral("parentEditor"), QStringLiteral("Abzweig von"), m_table));
    m_table->setItemDelegateForColumn(int(inputColumn("distribution")),
                                      new ListDelegate(distributionOffers,
                                                       QStringLiteral("distributionEditor"),
                                                       QStringLiteral("Verteilung"), m_table));
    // All columns are sized once here; later ones are sized as the model inserts them.
    sizeColumns(0, m_model->columnCount() - 1);
}

// The plant's verdict above its table, the current segment's detail below them.
QSplitter *PlantWindow::layOut()
{
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_summary);
    // With a stretch of 1, the table takes the height the summary leaves.
    leftLayout->addWidget(m_table, 1);
    m_detailArea = new QScrollArea;
    m_detailArea->setObjectName(QStringLiteral("detailArea"));
    m_detailArea->setWidget(m_detail);
    // Resizable, so that the detail takes the area's width.
    m_detailArea->setWidgetResizable(true);
    // The scroll area itself takes no focus, so Tab goes from the table straight to the detail's
    // fields.
    m_detailArea->setFocusPolicy(Qt::NoFocus);
    auto *splitter = new QSplitter(Qt::Vertical);
    // closeEvent finds the splitter by this name to keep its state.
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->addWidget(left);
    splitter->addWidget(m_detailArea);
    // Extra height goes to the upper part, while the detail keeps its size.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    setCentralWidget(splitter);
    return splitter;
}

void PlantWindow::connectModel()
{
    connect(m_model, &PlantModel::plantChanged, this, &PlantWindow::plantChanged);
    // Reset, inserted or removed rows may leave no current cell; keepCurrentIndex restores one.
    connect(m_model, &QAbstractItemModel::modelReset, this, &PlantWindow::keepCurrentIndex);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &PlantWindow::keepCurrentIndex);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &PlantWindow::keepCurrentIndex);
    // A change of row only starts the zero-interval timer, so several triggers in one pass of the
    // event loop show the segment once.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { m_detailTimer.start(); });
    // The figures' columns, where they come: the others keep the widths the user gave them.
    connect(m_model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                // New deviation columns then take their input's visibility.
                sizeColumns(first, last);
                applyColumnVisibility();
            });
    connect(m_model, &QAbstractItemModel::columnsRemoved, this,
            &PlantWindow::applyColumnVisibility);
    // The title's modified mark follows whether the undo stack is at its clean state.
    connect(m_model->undoStack(), &QUndoStack::cleanChanged, this, &PlantWindow::updateTitle);
    m_detailTimer.setSingleShot(true);
    m_detailTimer.setInterval(0);
    connect(&m_detailTimer, &QTimer::timeout, this, &PlantWindow::showCurrentSegment);
}

void PlantWindow::sizeColumns(int first, int last)
{
    // Widths count in advances of the digit zero. Ten characters at 8 pixels give 92, against a
    // heading 70 pixels wide on two lines, which gives 86; the wider one wins.
    const int character = m_table->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const auto *header = static_cast<const TableHeader *>(m_table->horizontalHeader());
    for (int c = first; c <= last; ++c) {
        // Room for the cells' usual texts, and for the heading on its two lines.
        const QString heading = m_model->headerData(c, Qt::Horizontal).toString();
        m_table->setColumnWidth(c, std::max(columnCharacters(*m_model, c) * character + 12,
                                            header->twoLineWidth(heading) + 16));
    }
}

void PlantWindow::showColumnsInUse()
{
    const PlantDocument &document = m_model->document();
    // A column's action is checked where the document has that column written; positions maps each
    // input column to its place in the document.
    const std::vector<std::size_t> written = writtenColumns(document);
    const auto positions = inputPositions(document);
    for (std::size_t c = 0; c < kInputColumnCount; ++c) {
        if (m_columnActions[c] == nullptr)
            continue;
        // The signals are blocked so that each check does not re-apply visibility; it is applied
        // once, below.
        const QSignalBlocker quiet(m_columnActions[c]);
        m_columnActions[c]->setChecked(std::find(written.begin(), written.end(), positions[c]) !=
                                       written.end());
    }
    applyColumnVisibility();
}

void PlantWindow::applyColumnVisibility()
{
    // A column without an action is not optional and is always shown.
    const auto shown = [&](std::size_t input) {
        return m_columnActions[input] == nullptr || m_columnActions[input]->isChecked();
    };
    for (std::size_t c = 0; c < kInputColumnCount; ++c)
        m_table->setColumnHidden(int(c), !shown(c));
    // A measured value's deviation stands where the value does.
    for (int c = int(kInputColumnCount); c < m_model->columnCount(); ++c)
        if (const std::optional<int> input = m_model->goesWith(c))
            m_table->setColumnHidden(c, !shown(std::size_t(*input)));
}

// The shown input columns from the given one rightwards, in order; paste lays a block's columns on
// them.
std::vector<int> PlantWindow::shownInputColumns(int column) const
{
    std::vector<int> shown;
    for (int c = column; c < int(kInputColumnCount); ++c)
        if (!m_table->isColumnHidden(c))
            shown.push_back(c);
    return shown;
}

void PlantWindow::chooseCable(int row, const QString &designation)
{
    const plan::CableEntry *entry = m_model->chooseCable(row, designation.toStdString());
    // With no entry returned, no message is shown.
    if (entry == nullptr)
        return;
    statusBar()->showMessage(
        QStringLiteral("Kabel %1: R %2 Ohm/km und C %3 nF/km aus dem "
                       "Kabelkatalog eingetragen")
            .arg(designation, qt(plan::inSeparator(entry->loopOhmPerKm, separator())),
                 qt(plan::inSeparator(entry->capacitanceNfPerKm, separator()))));
}

std::vector<QWidget *> PlantWindow::panes() const
{
    // The F6 ring: the table, the summary's first label, and the detail's first field while the
    // detail is shown and has fields.
    std::vector<QWidget *> panes{m_table};
    if (auto *verdict = m_summary->findChild<QLabel *>())
        panes.push_back(verdict);
    if (m_detailArea->isVisible() && !m_detail->fields().empty())
        panes.push_back(m_detail->fields().front());
    return panes;
}

void PlantWindow::focusPane(int step)
{
    const std::vector<QWidget *> all = panes();
    const QWidget *focus = QApplication::focusWidget();
    // The pane that holds the focus: the table, the verdict's text, or anywhere in the detail.
    std::size_t at = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Each pane stands for a room: the whole detail for its field and the whole summary for
        // its label, so focus anywhere in a room counts. With the focus in none, the table's
        // place, 0, is kept.
        const QWidget *room = all[i] == m_table                ? m_table
                              : m_detail->isAncestorOf(all[i]) ? static_cast<QWidget *>(m_detail)
                                                               : m_summary;
        if (focus == room || room->isAncestorOf(focus))
            at = i;
    }
    // The step converts to an unsigned value and wraps, so -1 still steps back. With three panes
    // at place 0, the sum is 2 modulo the word size, and the table's predecessor is the third
    // pane.
    const std::size_t next = (at + all.size() + std::size_t(std::ptrdiff_t(step))) % all.size();
    all[next]->setFocus(Qt::OtherFocusReason);
}

void PlantWindow::focusNextPane()
{
    focusPane(1);
}

void PlantWindow::focusPreviousPane()
{
    focusPane(-1);
}

// Run by the zero timer from the constructor: one warning for each catalogue that has a problem
// recorded.
void PlantWindow::tellCatalogueProblem()
{
    const std::string &problem = m_catalogue->problem;
    if (!problem.empty())
        m_prompter->tell(this, QMessageBox::Warning,
                         QStringLiteral("Der eigene Kabelkatalog ist nicht lesbar: %1\nEs gelten "
                                        "die mitgelieferten Kabel.")
                             .arg(qt(problem)));
    if (const std::string &masters = m_catalogue->masters.problem; !masters.empty())
        m_prompter->tell(this, QMessageBox::Warning,
                         QStringLiteral("Der eigene Masterkatalog ist nicht lesbar: %1\nEs gelten "
                                        "die mitgelieferten Master.")
                             .arg(qt(masters)));
}

PlantWindow::~PlantWindow()
{
    // The model and the view go with the window's children, after its own members: nothing
    // they signal on their way may reach the window then.
    m_detailTimer.stop();
    m_table->selectionModel()->disconnect(this);
    m_model->undoStack()->disconnect(this);
    m_model->disconnect(this);
}

QAction *PlantWindow::action(const char *name, const QString &text, const QKeySequence &keys,
                             void (PlantWindow::*slot)(), bool opensDialog)
{
    // Each such action is owned by the window and calls one of its slots; the object name lets it
    // be found by name.
    auto *action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    // A dialog runs its own event loop: opened from the window's, so that whoever triggered
    // the action (assistive technology among them) has its answer first.
    connect(action, &QAction::triggered, this, slot,
            opensDialog ? Qt::QueuedConnection : Qt::AutoConnection);
    return action;
}

QAction *PlantWindow::undoAction(bool redo)
{
    QUndoStack *stack = m_model->undoStack();
    const QString word = redo ? QStringLiteral("Wiederholen") : QStringLiteral("Rückgängig");
    auto *action = new QAction(word, this);
    // The step's name after a colon; the word alone where there is none.
    const auto name = [action, word](const QString &step) {
        action->setText(step.isEmpty() ? word : QStringLiteral("%1: %2").arg(word, step));
    };
    // Text and enabled state are set once now, because the stack's signals report only later
    // changes.
    if (redo) {
        action->setEnabled(stack->canRedo());
        name(stack->redoText());
        connect(stack, &QUndoStack::canRedoChanged, action, &QAction::setEnabled);
        connect(stack, &QUndoStack::redoTextChanged, action, name);
        connect(action, &QAction::triggered, stack, &QUndoStack::redo);
    } else {
        action->setEnabled(stack->canUndo());
        name(stack->undoText());
        connect(stack, &QUndoStack::canUndoChanged, action, &QAction::setEnabled);
        connect(stack, &QUndoStack::undoTextChanged, action, name);
        connect(action, &QAction::triggered, stack, &QUndoStack::undo);
    }
    return action;
}

void PlantWindow::createActions()
{
    // The menus appear in the menu bar in the order they are made here.
    createFileMenu();
    createEditMenu();
    createViewMenu();
    createSettingsMenu();
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    help->addAction(action("actionAbout", QStringLiteral("Ü&ber mbusplant"), QKeySequence(),
                           &PlantWindow::about, true));
}

void PlantWindow::createFileMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Datei"));
    // Actions that open a dialog pass true and so run queued.
    file->addAction(
        action("actionNew", QStringLiteral("&Neu"), QKeySequence::New, &PlantWindow::newPlant));
    file->addAction(action("actionOpen", QStringLiteral("Ö&ffnen …"), QKeySequence::Open,
                           &PlantWindow::open, true));
    m_recentMenu = file->addMenu(QStringLiteral("&Zuletzt geöffnet"));
    m_recentMenu->setObjectName(QStringLiteral("menuRecent"));
    // The recent-files menu is filled each time it opens, so it lists the entries as they stand. A
    // chosen entry goes through openFile, which asks about unsaved changes first.
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] {
        m_recentFiles.fillMenu(*m_recentMenu, [this](const QString &path) { openFile(path); });
    });
    file->addAction(
        action("actionSave", QStringLiteral("&Speichern"), QKeySequence::Save, &PlantWindow::save));
    // Bare X11 names no key for Save As: the one the desktops use.
    file->addAction(action("actionSaveAs", QStringLiteral("Speichern &unter …"),
                           QKeySequence::keyBindings(QKeySequence::SaveAs).isEmpty()
                               ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)
                               : QKeySequence(QKeySequence::SaveAs),
                           &PlantWindow::saveAs, true));
    file->addSeparator();
    file->addAction(action("actionFormFields", QStringLiteral("&Angaben zum Formular …"),
                           QKeySequence(), &PlantWindow::editFormFields, true));
    file->addAction(action("actionExport", QStringLiteral("Als &PDF exportieren …"),
                           QKeySequence(Qt::CTRL | Qt::Key_E), &PlantWindow::exportPdf, true));
    file->addAction(action("actionPrint", QStringLiteral("&Drucken …"), QKeySequence::Print,
                           &PlantWindow::print, true));
    file->addSeparator();
    QAction *quit = new QAction(QStringLiteral("&Beenden"), this);
    quit->setObjectName(QStringLiteral("actionQuit"));
    quit->setShortcut(QKeySequence::Quit);
    // Quit closes the window, so closeEvent asks about unsaved changes.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    file->addAction(quit);
}

void PlantWindow::createEditMenu()
{
    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    QAction *undo = undoAction(false);
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = undoAction(true);
    redo->setObjectName(QStringLiteral("actionRedo"));
    // Both keys that programs redo with, whichever the platform names.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        if (!redoKeys.contains(keys))
            redoKeys.append(keys);
    redo->setShortcuts(redoKeys);
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    // The cell actions act on the table: their keys belong to it, so that the detail's fields
    // keep theirs.
    const auto tableAction = [&](QAction *action) {
        // With this context the key works only while the focus is in the table or a child of it,
        // such as a cell's editor. Added to the table, the action also shows in the table's
        // context menu.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_table->addAction(action);
        edit->addAction(action);
        return action;
    };
    tableAction(
        action("actionCut", QStringLiteral("&Ausschneiden"), QKeySequence::Cut, &PlantWindow::cut));
    tableAction(
        action("actionCopy", QStringLiteral("&Kopieren"), QKeySequence::Copy, &PlantWindow::copy));
    tableAction(action("actionPaste", QStringLiteral("&Einfügen"), QKeySequence::Paste,
                       &PlantWindow::paste));
    tableAction(action("actionClear", QStringLiteral("Inhalt &löschen"), QKeySequence::Delete,
                       &PlantWindow::clearCells));
    // Select All is wired straight to the table's slot rather than through action().
    QAction *selectAll = tableAction(new QAction(QStringLiteral("Alles aus&wählen"), this));
    selectAll->setObjectName(QStringLiteral("actionSelectAll"));
    selectAll->setShortcut(QKeySequence::SelectAll);
    connect(selectAll, &QAction::triggered, m_table, &QTableView::selectAll);
    edit->addSeparator();
    // A separator in the table's context menu only, between the cell and row commands.
    QAction *separator = new QAction(this);
    separator->setSeparator(true);
    m_table->addAction(separator);
    // The row commands' keys are Alt with Insert and Delete: Ctrl+Insert, Shift+Insert and
    // Shift+Delete copy, paste and cut, and Ctrl+Delete deletes a word, wherever text is edited.
    tableAction(action("actionAppendRow", QStringLiteral("Zeile an&fügen"),
                       QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Insert),
                       &PlantWindow::appendRow));
    tableAction(action("actionInsertRow", QStringLiteral("Zeile ei&nfügen"),
                       QKeySequence(Qt::ALT | Qt::Key_Insert), &PlantWindow::insertRow));
    tableAction(action("actionRemoveRows", QStringLiteral("Zeilen lö&schen"),
                       QKeySequence(Qt::ALT | Qt::Key_Delete), &PlantWindow::removeRows));
    tableAction(action("actionDuplicateRows", QStringLiteral("Zeilen &duplizieren"),
                       QKeySequence(Qt::CTRL | Qt::Key_D), &PlantWindow::duplicateRows));
    tableAction(action("actionMoveUp", QStringLiteral("Zeilen nach &oben"),
                       QKeySequence(Qt::ALT | Qt::Key_Up), &PlantWindow::moveUp));
    tableAction(action("actionMoveDown", QStringLiteral("Zeilen nach un&ten"),
                       QKeySequence(Qt::ALT | Qt::Key_Down), &PlantWindow::moveDown));
}

void PlantWindow::createViewMenu()
{
    QMenu *view = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    // Checked by default; the constructor then sets the kept value.
    m_showDetail = view->addAction(QStringLiteral("&Detail des Segments"));
    m_showDetail->setObjectName(QStringLiteral("actionShowDetail"));
    m_showDetail->setCheckable(true);
    m_showDetail->setChecked(true);
    m_showDetail->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    // On showing, a kept split that gave the detail nothing is given the 70/30 share again. On
    // hiding, a focus inside the detail goes to the table.
    connect(m_showDetail, &QAction::toggled, this, [this](bool shown) {
        m_detailArea->setVisible(shown);
        m_settings.setDetailShown(shown);
        // A detail hidden when the split was kept comes back with its share.
        auto *splitter = static_cast<QSplitter *>(m_detailArea->parentWidget());
        if (shown && splitter->sizes().value(1) == 0)
            splitter->setSizes({splitter->height() * 7 / 10, splitter->height() * 3 / 10});
        if (!shown && m_detailArea->isAncestorOf(QApplication::focusWidget()))
            m_table->setFocus();
    });
    // F6 goes round the panes, Shift+F6 back, as desktop programs do.
    QAction *nextPane = action("actionNextPane", QStringLiteral("&Nächster Bereich"),
                               QKeySequence(Qt::Key_F6), &PlantWindow::focusNextPane);
    QAction *previousPane =
        action("actionPreviousPane", QStringLiteral("&Voriger Bereich"),
               QKeySequence(Qt::SHIFT | Qt::Key_F6), &PlantWindow::focusPreviousPane);
    view->addAction(nextPane);
    view->addAction(previousPane);
    view->addSeparator();
    QMenu *columns = view->addMenu(QStringLiteral("&Spalten"));
    columns->setObjectName(QStringLiteral("menuColumns"));
    // Only optional input columns get a checkable action, stored at the column's index; the others
    // keep a null entry and stay shown.
    for (std::size_t c = 0; c < kInputColumnCount; ++c) {
        if (!kInputColumns[c].optional)
            continue;
        QAction *shown = columns->addAction(qt(kInputColumns[c].heading));
        shown->setObjectName(QStringLiteral("actionColumn_%1").arg(qt(kInputColumns[c].key)));
        shown->setCheckable(true);
        connect(shown, &QAction::toggled, this, &PlantWindow::applyColumnVisibility);
        m_columnActions[c] = shown;
    }
}

void PlantWindow::createSettingsMenu()
{
    QMenu *settingsMenu = menuBar()->addMenu(QStringLiteral("E&instellungen"));
    QMenu *separators = settingsMenu->addMenu(QStringLiteral("&Dezimaltrennzeichen"));
    separators->setObjectName(QStringLiteral("menuSeparator"));
    m_separators = new QActionGroup(this);
    const char locale = platform::readDecimalSeparator();
    // The first choice follows the locale; its text shows the locale's character.
    const std::pair<const char *, QString> choices[] = {
        {"", QStringLiteral("Wie die &Sprachumgebung (%1)").arg(QLatin1Char(locale))},
        {",", QStringLiteral("&Komma (,)")},
        {".", QStringLiteral("&Punkt (.)")}};
    const QString setting = m_settings.separatorChoice();
    for (const auto &[value, text] : choices) {
        QAction *choice = separators->addAction(text);
        choice->setCheckable(true);
        choice->setData(QString::fromLatin1(value));
        choice->setObjectName(QStringLiteral("actionSeparator%1")
                                  .arg(*value == ','   ? QStringLiteral("Comma")
                                       : *value == '.' ? QStringLiteral("Point")
                                                       : QStringLiteral("Locale")));
        choice->setChecked(setting == QString::fromLatin1(value));
        m_separators->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, choice] { setSeparatorSetting(choice->data().toString()); });
    }
    // Where the kept setting matches no choice, the first is checked.
    if (m_separators->checkedAction() == nullptr)
        m_separators->actions().front()->setChecked(true);

    // What the plan command takes as options, for the same verdicts.
    settingsMenu->addSeparator();
    settingsMenu->addAction(action("actionMasterUnitLoads",
                                   QStringLiteral("&Lasteinheiten des Masters …"), QKeySequence(),
                                   &PlantWindow::askMasterUnitLoads, true));
    createMasterMenu(settingsMenu);
    settingsMenu->addAction(action("actionFaultCurrent", QStringLiteral("&Fehlerstrom …"),
                                   QKeySequence(), &PlantWindow::askFaultCurrent, true));
    m_checkCables = settingsMenu->addAction(QStringLiteral("&Kabel mit dem Katalog prüfen"));
    m_checkCables->setObjectName(QStringLiteral("actionCheckCables"));
    m_checkCables->setCheckable(true);
    m_checkCables->setChecked(m_model->settings().checkCables);
    // Each toggle changes one field of a copy of the model's settings and passes the whole copy to
    // changePlanSettings.
    connect(m_checkCables, &QAction::toggled, this, [this](bool checked) {
        PlanSettings settings = m_model->settings();
        settings.checkCables = checked;
        changePlanSettings(settings);
    });
    m_commissioning = settingsMenu->addAction(QStringLiteral("&Inbetriebnahmewerte als Spalten"));
    m_commissioning->setObjectName(QStringLiteral("actionCommissioning"));
    m_commissioning->setCheckable(true);
    m_commissioning->setChecked(m_model->settings().commissioning);
    connect(m_commissioning, &QAction::toggled, this, [this](bool checked) {
        PlanSettings settings = m_model->settings();
        settings.commissioning = checked;
        changePlanSettings(settings);
    });
}

char PlantWindow::separator() const
{
    return m_model->separator();
}

void PlantWindow::setSeparatorSetting(const QString &setting)
{
    m_settings.setSeparatorChoice(setting);
    // The model takes the separator character that the settings yield for the choice, and the
    // status line names it.
    m_model->setSeparator(m_settings.separator());
    statusBar()->showMessage(QStringLiteral("Dezimaltrennzeichen „%1“: jede Zeile neu beurteilt")
                                 .arg(QLatin1Char(separator())));
}

void PlantWindow::askMasterUnitLoads()
{
    std::optional<std::int32_t> unitLoads = m_model->settings().masterUnitLoads;
    // The prompter edits the value in place and returns false when cancelled, which leaves the
    // settings as they were.
    if (!m_prompter->askMasterUnitLoads(this, unitLoads))
        return;
    PlanSettings settings = m_model->settings();
    settings.masterUnitLoads = unitLoads;
    changePlanSettings(settings);
}

// The master of every row that names none, from the master catalogue; its first entry, the
// window's rules, is no master named.
void PlantWindow::createMasterMenu(QMenu *settingsMenu)
{
    QMenu *masters = settingsMenu->addMenu(QStringLiteral("&Mastertyp"));
    masters->setObjectName(QStringLiteral("menuMaster"));
    auto *group = new QActionGroup(masters);
    const plan::MasterCatalogue &catalogue = m_catalogue->masters.catalogue;
    const plan::MasterEntry *kept = catalogue.find(m_model->settings().master);
    for (const plan::MasterEntry &entry : catalogue.entries()) {
        QAction *choice = masters->addAction(qt(entry.designation));
        choice->setCheckable(true);
        choice->setToolTip(qt(masterDetails(entry, separator())));
        const bool windowRules = &entry == catalogue.defaultMaster();
        choice->setData(windowRules ? QString() : qt(entry.designation));
        choice->setChecked(kept != nullptr ? &entry == kept : windowRules);
        group->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, choice] {
            PlanSettings settings = m_model->settings();
            settings.master = choice->data().toString().toStdString();
            changePlanSettings(settings);
        });
    }
    masters->setToolTipsVisible(true);
}

void PlantWindow::askFaultCurrent()
{
    const QChar shown = QLatin1Char(separator());
    // With a comma separator, a kept "2.5" is offered as "2,5", and an answer of "3,5" that
    // faultMaOf accepts is kept as "3.5".
    QString fault = qt(m_model->settings().faultMa).replace(QLatin1Char('.'), shown);
    if (!m_prompter->askFaultCurrent(this, fault, shown))
        return;
    PlanSettings settings = m_model->settings();
    const std::string text = fault.toStdString();
    // Kept with '.', whatever the separator: none where the text is no decimal from 0.
    settings.faultMa = plan::faultMaOf(text, separator())
                           ? fault.replace(shown, QLatin1Char('.')).toStdString()
                           : std::string();
    changePlanSettings(settings);
}

void PlantWindow::changePlanSettings(const PlanSettings &settings)
{
    // The settings are kept for the next start, applied to the model, and stated as the plan
    // command's options in the status line.
    m_settings.setPlan(settings);
    m_model->setSettings(settings);
    QStringList options;
    for (const std::string &option : commandLineOptions(settings, separator()))
        options << qt(option);
    statusBar()->showMessage(
        QStringLiteral("Jede Zeile neu beurteilt, wie mbuscalc plan %1").arg(options.join(' ')));
}

QString PlantWindow::displayName() const
{
    return m_path.isEmpty() ? QStringLiteral("Unbenannt") : QFileInfo(m_path).fileName();
}

void PlantWindow::updateTitle()
{
    // Qt replaces "[*]" with its modified mark while windowModified is set, which here is whenever
    // the stack is not clean.
    setWindowTitle(QStringLiteral("%1[*] — %2").arg(displayName(), kCaption));
    setWindowModified(!m_model->undoStack()->isClean());
}

void PlantWindow::setFile(const QString &path, const ReadAs &readAs, const std::string &sha256)
{
    // The three go together: saving asks about the form the file was read in, and the exported and
    // printed forms carry the digest.
    m_path = path;
    m_readAs = readAs;
    m_sha256 = sha256;
    updateTitle();
}

void PlantWindow::plantChanged()
{
    // The summary follows at once, the detail through the timer.
    m_summary->showPlant(*m_model);
    m_detailTimer.start();
}

void PlantWindow::showCurrentSegment()
{
    const QModelIndex current = m_table->currentIndex();
    // No current cell, or a row the model no longer has, clears both the segment and the bus parts
    // of the detail.
    if (!current.isValid() || current.row() >= m_model->rowCount()) {
        m_detail->showSegment(nullptr, 0, m_model->separator());
        m_detail->showBus(nullptr, nullptr, 0, nullptr, m_model->separator());
        return;
    }
    // The row is shown counted from 1.
    m_detail->showSegment(&m_model->judged(current.row()), current.row() + 1, m_model->separator());
    const std::optional<RowBus> bus = m_model->busOf(current.row());
    m_detail->showBus(bus ? &*bus : nullptr, m_model->masterOf(current.row()),
                      faultMaOf(m_model->settings()), &m_model->judged(current.row()),
                      m_model->separator());
}

// Qt's accessibility bridge reads the table through its current cell: keep one while there are
// rows.
void PlantWindow::keepCurrentIndex()
{
    if (m_model->rowCount() == 0 || m_table->currentIndex().isValid())
        return;
    m_table->setCurrentIndex(m_model->index(0, 0));
}

bool PlantWindow::mayDropPlant()
{
    // A clean stack needs no question. Save lets the plant go only when saving succeeds, and
    // Cancel keeps it.
    if (m_model->undoStack()->isClean())
        return true;
    switch (m_prompter->askUnsaved(this, displayName())) {
    case Prompter::Unsaved::Save:
        return saveDocument();
    case Prompter::Unsaved::Discard:
        return true;
    case Prompter::Unsaved::Cancel:
        break;
    }
    return false;
}

void PlantWindow::closeEvent(QCloseEvent *event)
{
    if (!mayDropPlant()) {
        event->ignore();
        return;
    }
    // Geometry and split are kept only when the close goes ahead.
    m_settings.setGeometry(saveGeometry());
    m_settings.setSplitterState(findChild<QSplitter *>(QStringLiteral("splitter"))->saveState());
    event->accept();
}

void PlantWindow::newPlant()
{
    if (!mayDropPlant())
        return;
    // The new plant takes the current separator, and everything tied to the old file is cleared:
    // the lines left out, the path, the shown columns and the form fields.
    m_model->setDocument(planner::newPlant(), separator());
    m_linesLeftOut = 0;
    setFile({});
    showColumnsInUse();
    m_formFields = {};
}

void PlantWindow::open()
{
    if (!mayDropPlant())
        return;
    // An empty path opens nothing.
    const QString path = m_prompter->openFileName(this, m_settings.lastFolder());
    if (!path.isEmpty())
        loadFile(path);
}

bool PlantWindow::openFile(const QString &path)
{
    return mayDropPlant() && loadFile(path);
}

bool PlantWindow::loadFile(const QString &path)
{
    // The file is read with the current separator; on failure, the plant in the window stays as it
    // was.
    OpenedPlant opened = openPlant(localName(path), separator());
    const QString name = QFileInfo(path).fileName();
    if (!opened.opened) {
        QString text = QStringLiteral("Die Anlage „%1“ lässt sich nicht öffnen: %2")
                           .arg(name, qt(opened.error));
        // A file that is not there, from a recent file's entry perhaps: where it was looked for.
        if (!QFileInfo::exists(path))
            text += QStringLiteral(" (gesucht im Ordner %1)")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        m_prompter->tell(this, QMessageBox::Warning, text);
        return false;
    }
    m_model->setDocument(std::move(opened.document), separator());
    m_linesLeftOut = opened.linesLeftOut;
    setFile(QFileInfo(path).absoluteFilePath(), opened.readAs, opened.sha256);
    showColumnsInUse();
    m_formFields = m_settings.formFields(m_path);
    m_settings.setLastFolder(QFileInfo(path).absolutePath());
    m_recentFiles.remember(QFileInfo(path).absoluteFilePath());
    // resetClean leaves the stack with no clean state, so the window counts as modified until
    // saved, and closing or opening asks first.
    if (!opened.skipped.empty()) {
        // What is shown is not what the file holds: saving it would drop those lines.
        m_model->undoStack()->resetClean();
        updateTitle();
        QStringList lines;
        for (const std::string &line : opened.skipped)
            lines << qt(line);
        // At most ten lines go into the message: 14 unreadable lines show 10 and "… und 4
        // weitere". The details hold all of them.
        const qsizetype shown = std::min<qsizetype>(lines.size(), 10);
        const int read = m_model->rowCount();
        QString text =
            read == 1 ? QStringLiteral("„%1“ ist nicht ganz lesbar. Geöffnet ist die eine Zeile, "
                                       "die sich lesen ließ; %2 nicht:\n")
                            .arg(name)
                            .arg(m_linesLeftOut)
                      : QStringLiteral("„%1“ ist nicht ganz lesbar. Geöffnet sind die %2 Zeilen, "
                                       "die sich lesen ließen; %3 nicht:\n")
                            .arg(name)
                            .arg(read)
                            .arg(m_linesLeftOut);
        text += QStringList(lines.mid(0, shown)).join(QLatin1Char('\n'));
        if (shown < lines.size())
            text += QStringLiteral("\n… und %1 weitere").arg(lines.size() - shown);
        m_prompter->tell(this, QMessageBox::Warning, text, lines.join(QLatin1Char('\n')));
    }
    QString opening = QStringLiteral("%1 geöffnet: %2 Segmente").arg(name).arg(m_model->rowCount());
    // A CSV in another encoding, or a spreadsheet, is named in the status line together with what
    // saving will write.
    if (m_readAs.format == plan::PlantFormat::Csv && m_readAs.encoding != files::Encoding::Utf8)
        opening += QStringLiteral("; gelesen als %1, gespeichert wird UTF-8")
                       .arg(qtEncoding(m_readAs.encoding));
    else if (m_readAs.format != plan::PlantFormat::Csv)
        opening += QStringLiteral("; ein Tabellendokument, gespeichert wird es als CSV unter "
                                  "anderem Namen");
    statusBar()->showMessage(opening);
    return true;
}

void PlantWindow::save()
{
    saveDocument();
}

void PlantWindow::saveAs()
{
    saveDocumentAs();
}

bool PlantWindow::saveDocument()
{
    // Each pass, saveOver decides from the path, the read form and the lines still to ask about.
    // Write and SaveAs end the loop at once. After dropping lines is agreed, the next pass may
    // still ask about the encoding, and an agreed recoding writes. Any Cancel returns false.
    std::size_t linesLeftOut = m_linesLeftOut;
    for (;;) {
        // Overwrite as the default lets a pass that asked about dropped lines and got Overwrite go
        // round again.
        Prompter::Recode answer = Prompter::Recode::Overwrite;
        switch (saveOver(localName(m_path), m_readAs, linesLeftOut)) {
        case SaveOver::Write:
            return saveTo(m_path);
        case SaveOver::SaveAs:
            return saveDocumentAs();
        case SaveOver::DropLines:
            answer = m_prompter->askDropLines(this, displayName());
            // Asked once: the encoding's question may follow.
            linesLeftOut = 0;
            break;
        case SaveOver::Recode:
            // Once recoding is agreed, Overwrite writes over the file at once, without going round
            // again.
            answer = m_prompter->askRecode(this, displayName(), qtEncoding(m_readAs.encoding));
            if (answer == Prompter::Recode::Overwrite)
                return saveTo(m_path);
            break;
        }
        if (answer == Prompter::Recode::SaveAs)
            return saveDocumentAs();
        if (answer == Prompter::Recode::Cancel)
            return false;
    }
}

bool PlantWindow::saveDocumentAs()
{
    // The name suggested for an unnamed plant is anlage.csv in the last folder. One read from a
    // spreadsheet gets its own folder and base name with .csv, so /x/plan.ods gives /x/plan.csv.
    // Otherwise it is the plant's own path.
    QString suggested =
        m_path.isEmpty() ? QStringLiteral("%1/anlage.csv").arg(m_settings.lastFolder()) : m_path;
    if (!m_path.isEmpty() && m_readAs.format != plan::PlantFormat::Csv) {
        const QFileInfo info(m_path);
        suggested = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                    QStringLiteral(".csv");
    }
    const QString path = m_prompter->saveFileName(
        this, QStringLiteral("Anlage speichern unter"), suggested,
        QStringLiteral("CSV-Dateien (*.csv);;Tabulatorgetrennte Dateien (*.tsv);;Alle Dateien "
                       "(*)"));
    if (path.isEmpty())
        return false;
    // Only CSV is written: a spreadsheet's name is refused with a warning.
    if (spreadsheetName(localName(path))) {
        m_prompter->tell(this, QMessageBox::Warning,
                         QStringLiteral("mbusplant speichert Anlagen als CSV. „%1“ ist ein "
                                        "anderes Format: wählen Sie einen Namen auf .csv.")
                             .arg(QFileInfo(path).fileName()));
        return false;
    }
    return saveTo(path);
}

bool PlantWindow::saveTo(const QString &path)
{
    const SavedPlant saved =
        savePlantAs(localName(path), m_model->document(), m_model->separator(), m_readAs);
    if (!saved.saved) {
        m_prompter->tell(this, QMessageBox::Critical,
                         QStringLiteral("„%1“ ist nicht gespeichert: %2. Eine frühere Datei "
                                        "dieses Namens ist unverändert.")
                             .arg(QFileInfo(path).fileName(), qt(saved.error)));
        return false;
    }
    // The stack is clean again. setFile runs before the form fields are stored, so they are kept
    // under the new path.
    m_model->undoStack()->setClean();
    // The form's fields go with the file's name; the file holds every row now.
    m_linesLeftOut = 0;
    setFile(QFileInfo(path).absoluteFilePath(), saved.written, saved.sha256);
    m_settings.setFormFields(m_path, m_formFields);
    m_settings.setLastFolder(QFileInfo(path).absolutePath());
    m_recentFiles.remember(m_path);
    statusBar()->showMessage(QStringLiteral("%1 gespeichert").arg(displayName()));
    return true;
}

void PlantWindow::exportPdf()
{
    // The PDF is suggested beside the plant with its base name, plan.csv giving plan.pdf, or as
    // anlage.pdf in the last folder when the plant is unnamed.
    const QFileInfo info(m_path.isEmpty() ? QStringLiteral("anlage.csv") : m_path);
    const QString folder = m_path.isEmpty() ? m_settings.lastFolder() : info.absolutePath();
    const QString path = m_prompter->saveFileName(
        this, QStringLiteral("Anlagenplan als PDF exportieren"),
        folder + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdf"),
        QStringLiteral("PDF-Dateien (*.pdf)"));
    if (!path.isEmpty())
        exportTo(path);
}

bool PlantWindow::exportTo(const QString &path)
{
    // An empty error text means the PDF was written.
    const std::string error = exportPlantForm(
        localName(path), plantForm(*m_model, localName(displayName()), m_sha256, m_formFields));
    if (!error.empty()) {
        m_prompter->tell(this, QMessageBox::Critical,
                         QStringLiteral("„%1“ ist nicht geschrieben: %2. Eine frühere Datei "
                                        "dieses Namens ist unverändert.")
                             .arg(QFileInfo(path).fileName(), qt(error)));
        return false;
    }
    statusBar()->showMessage(
        QStringLiteral("Anlagenplan %1 geschrieben").arg(QFileInfo(path).fileName()));
    return true;
}

void PlantWindow::editFormFields()
{
    FormFields fields = m_formFields;
    // A cancelled or unchanged answer stores nothing. Otherwise the fields are kept under the
    // current path, and saveTo keys them again by the path it saves to.
    if (!m_prompter->askFormFields(this, fields) || fields == m_formFields)
        return;
    m_formFields = fields;
    m_settings.setFormFields(m_path, m_formFields);
    statusBar()->showMessage(QStringLiteral("Die Angaben gelten für den nächsten Anlagenplan"));
}

void PlantWindow::print()
{
    // Printing itself is in printOn, which takes any printer.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Anlagenplan drucken"));
    if (dialog.exec() == QDialog::Accepted)
        printOn(printer);
}

bool PlantWindow::printOn(QPrinter &printer)
{
    // The status line names the output file where the printer prints to one, and the printer
    // otherwise.
    if (printPlantForm(printer,
                       plantForm(*m_model, localName(displayName()), m_sha256, m_formFields))) {
        // The print dialog closes without a word: say where the pages went.
        const QString where = printer.outputFileName().isEmpty()
                                  ? printer.printerName()
                                  : QFileInfo(printer.outputFileName()).fileName();
        statusBar()->showMessage(QStringLiteral("Anlagenplan an „%1“ gegeben").arg(where));
        return true;
    }
    m_prompter->tell(this, QMessageBox::Critical,
                     QStringLiteral("Der Anlagenplan ließ sich nicht drucken."));
    return false;
}

void PlantWindow::copy()
{
    // The columns the table shows, as a spreadsheet would copy them.
    const CellBlock block = m_model->selectedBlock(
        m_table->selectionModel()->selectedIndexes(), m_table->currentIndex(),
        [this](int c) { return !m_table->isColumnHidden(c); });
    // An empty block leaves the clipboard as it was.
    if (!block.empty())
        QApplication::clipboard()->setText(qt(formatBlock(block)));
}

void PlantWindow::cut()
{
    // Cut is a copy followed by a clear, both on the same selection.
    copy();
    clearCells();
}

void PlantWindow::clearCells()
{
    m_model->clearSelected(m_table->selectionModel()->selectedIndexes(), m_table->currentIndex());
}

void PlantWindow::paste()
{
    const QString text = QApplication::clipboard()->text();
    const CellBlock block = parseBlock(text.toStdString());
    // Block columns land on the shown input columns from the pasted column rightwards. A refusal
    // is told and ends the paste before any count is reported.
    const PlantModel::PasteResult result = m_model->pasteIntoSelection(
        m_table->selectionModel()->selectedIndexes(), m_table->currentIndex(), block,
        [this](int column) { return shownInputColumns(column); });
    switch (result.refused) {
    case PlantModel::PasteResult::Refused::No:
        break;
    case PlantModel::PasteResult::Refused::VerdictColumn:
        m_prompter->tell(
            this, QMessageBox::Information,
            QStringLiteral("Die Spalten des Urteils ergeben sich aus den "
                           "Eingaben: eingefügt wird ab einer Eingabespalte "
                           "(%1 bis %2).")
                .arg(qt(kInputColumns.front().heading), qt(kInputColumns.back().heading)));
        return;
    case PlantModel::PasteResult::Refused::TooLong:
        m_prompter->tell(this, QMessageBox::Warning,
                         QStringLiteral("Der Block hat %1 Zeilen; eine Anlage hat höchstens %2 "
                                        "Zeilen. Nichts ist eingefügt.")
                             .arg(block.size())
                             .arg(PlantModel::kMostRows));
        return;
    }
    if (result.rowsAdded > 0)
        statusBar()->showMessage(QStringLiteral("Eingefügt, %1 angefügt")
                                     .arg(qt(plan::rowCount(std::size_t(result.rowsAdded)))));
    // The heading named is that of the last shown input column, where the block was cut off.
    if (result.columnsLeftOut > 0)
        m_prompter->tell(
            this, QMessageBox::Information,
            QStringLiteral("Der Block ist breiter als die gezeigten Eingabespalten: %1 Spalten "
                           "rechts von „%2“ sind nicht eingefügt (weitere zeigt Ansicht > "
                           "Spalten).")
                .arg(result.columnsLeftOut)
                .arg(qt(kInputColumns[std::size_t(shownInputColumns(0).back())].heading)));
}

std::vector<int> PlantWindow::selectedRows() const
{
    std::vector<int> rows;
    // The rows of all selected cells, sorted and without repeats, or the current row alone where
    // nothing is selected: cells in rows 3, 1 and 3 give 1 and 3.
    for (const QModelIndex &index : m_table->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    if (rows.empty() && m_table->currentIndex().isValid())
        rows.push_back(m_table->currentIndex().row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::optional<std::pair<int, int>> PlantWindow::selectedRun() const
{
    const std::vector<int> rows = selectedRows();
    // Only a gapless run counts: rows 2, 3 and 4 give 2 to 4, while 1 and 3 give none, because 3 -
    // 1 + 1 is not 2.
    if (rows.empty() || rows.back() - rows.front() + 1 != int(rows.size()))
        return std::nullopt;
    return std::pair{rows.front(), rows.back()};
}

void PlantWindow::selectRows(int first, int last, int column)
{
    QItemSelectionModel *selection = m_table->selectionModel();
    // NoUpdate moves the current cell without touching the selection, which then becomes whole
    // rows across every column.
    selection->setCurrentIndex(m_model->index(first, column), QItemSelectionModel::NoUpdate);
    selection->select(
        QItemSelection(m_model->index(first, 0), m_model->index(last, m_model->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void PlantWindow::appendRow()
{
    m_model->appendRow();
    const int row = m_model->rowCount() - 1;
    selectRows(row, row, 0);
}

void PlantWindow::insertRow()
{
    const QModelIndex current = m_table->currentIndex();
    // The row is inserted at the current row, or at the top without one, and the new row is the
    // one selected.
    const int row = current.isValid() ? current.row() : 0;
    m_model->insertRow(row);
    selectRows(row, row, 0);
}

void PlantWindow::removeRows()
{
    const std::vector<int> rows = selectedRows();
    const int column = std::max(0, m_table->currentIndex().column());
    // Nothing is selected when the model refuses or no rows are left.
    if (!m_model->removeRows(rows) || m_model->rowCount() == 0)
        return;
    // The row now at the first removed place is selected, or the last row if the removal reached
    // the end: removing rows 4 to 6 of 7 leaves 4 rows, and row 3 is selected.
    const int row = std::min(rows.front(), m_model->rowCount() - 1);
    selectRows(row, row, column);
}

void PlantWindow::duplicateRows()
{
    const auto run = selectedRun();
    if (!run) {
        statusBar()->showMessage(QStringLiteral("Dupliziert werden nebeneinander liegende Zeilen"));
        return;
    }
    if (m_model->duplicateRows(run->first, run->second))
        selectRows(run->second + 1, run->second + 1 + (run->second - run->first), 0);
}

void PlantWindow::moveSelection(int delta)
{
    const auto run = selectedRun();
    if (!run)
        return;
    const QModelIndex current = m_table->currentIndex();
    if (!m_model->moveRows(run->first, run->second, delta))
        return;
    // The selection moves with the run by delta, one row up or down.
    selectRows(run->first + delta, run->second + delta, std::max(0, current.column()));
    // The current cell moves with its row, wherever in the run it stands.
    m_table->selectionModel()->setCurrentIndex(
        m_model->index(current.row() + delta, std::max(0, current.column())),
        QItemSelectionModel::NoUpdate);
}

void PlantWindow::moveUp()
{
    moveSelection(-1);
}

void PlantWindow::moveDown()
{
    moveSelection(1);
}

void PlantWindow::about()
{
    // The version comes from the generated header as a view, so its size is passed along with it.
    m_prompter->tell(this, QMessageBox::Information,
                     QStringLiteral("mbusplant %1\nM-Bus-Anlagen planen: jedes Segment bei 300, "
                                    "2400 und 9600 Bits/s beurteilt, wie mbuscalc plan es "
                                    "beurteilt.")
                         .arg(QString::fromLatin1(mbusplan::kVersion.data(),
                                                  qsizetype(mbusplan::kVersion.size()))));
}

} // namespace planner
