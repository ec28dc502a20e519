/*
 * Adds three things to QTableView: spreadsheet keys while a cell is edited, a focus frame on the
 * current cell, and a frozen copy of the first column. closeEditor reads the end-edit hint and
 * moves through nextInputCell. paintEvent and the focus events draw and clear the frame.
 * freezeFirstColumn builds a second view over the same model and selection, and resizeEvent and
 * scrollContentsBy keep it placed through placeFrozenColumn.
 */
#include "planner/plant_table.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "planner/input_columns.h"
#include "planner/plant_model.h"
#include "planner/table_header.h"

namespace planner {

QModelIndex PlantTable::nextInputCell(bool forward)
{
    auto *plant = qobject_cast<PlantModel *>(model());
    const QModelIndex current = currentIndex();
    if (plant == nullptr || !current.isValid())
        return {};
    // Only the first kInputColumnCount columns take input, and hidden ones among them are skipped.
    // With columns 0, 1 and 3 shown, Tab from 1 goes to 3, and from 3 to the next row's 0.
    std::vector<int> shown;
    for (int c = 0; c < int(kInputColumnCount); ++c)
        if (!isColumnHidden(c))
            shown.push_back(c);
    if (shown.empty())
        return {};
    int row = current.row();
    // This lands at the end where the current column is no shown input column, such as a verdict
    // column.
    const auto at = std::find(shown.begin(), shown.end(), current.column());
    if (forward) {
        if (at != shown.end() && at + 1 != shown.end())
            return plant->index(row, *(at + 1));
        // Past the last row a row is appended first, so that the index built below is valid.
        if (++row == plant->rowCount())
            plant->appendRow();
        return plant->index(row, shown.front());
    }
    if (at != shown.end() && at != shown.begin())
        return plant->index(row, *(at - 1));
    if (at == shown.end())
        return plant->index(row, shown.back());
    return row > 0 ? plant->index(row - 1, shown.back()) : QModelIndex();
}

void PlantTable::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Where the edit ends in the editor (a key, a choice from its list), the table takes the
    // focus back; where it ends because the focus went elsewhere, it stays there.
    const QWidget *focus = QApplication::focusWidget();
    // The focus is read before the base class closes the editor, which moves it. A popup window
    // holding it means the edit ended in a list editor's list.
    const bool inList = focus != nullptr && focus->window()->windowType() == Qt::Popup;
    const bool inEditor =
        focus == nullptr || focus == editor || (editor != nullptr && editor->isAncestorOf(focus));
    // NoHint keeps the base class from moving or opening an editor itself: the hint is acted on
    // below.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (inEditor)
        setFocus();
    // A list's popup hands the focus back to the editor as it closes: once it has.
    if (inList)
        QTimer::singleShot(0, this, [this] { setFocus(); });
    switch (hint) {
    case QAbstractItemDelegate::SubmitModelCache: {
        const QModelIndex current = currentIndex();
        // Return moves down only where a row exists below; unlike Tab, it never appends one.
        if (current.isValid() && current.row() + 1 < model()->rowCount())
            setCurrentIndex(model()->index(current.row() + 1, current.column()));
        break;
    }
    case QAbstractItemDelegate::EditNextItem:
    case QAbstractItemDelegate::EditPreviousItem:
        if (const QModelIndex next = nextInputCell(hint == QAbstractItemDelegate::EditNextItem);
            next.isValid()) {
            setCurrentIndex(next);
            edit(next);
        }
        break;
    case QAbstractItemDelegate::NoHint:
    case QAbstractItemDelegate::RevertModelCache:
        break;
    }
}

void PlantTable::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    // There is no frame without the focus or a current cell, nor while the cell holds a widget
    // such as its open editor.
    if (!hasFocus() || !current.isValid() || indexWidget(current) != nullptr)
        return;
    // The style's own frame is a shade of the selection's colour, lost on a selected cell: a
    // frame in the colour of the text on it, two pixels wide, inside the cell's grid lines.
    const bool selected = selectionModel()->isSelected(current);
    QPainter painter(viewport());
    QPen pen(palette().color(selected ? QPalette::HighlightedText : QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // The insets keep the two-pixel pen inside the cell, clear of the grid lines at its right and
    // bottom; mitre joins keep the corners square.
    painter.drawRect(QRectF(visualRect(current)).adjusted(1.5, 1.5, -2.5, -2.5));
}

// The frame comes and goes with the focus: the current cell is painted again.
void PlantTable::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    viewport()->update(visualRect(currentIndex()));
}

void PlantTable::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update(visualRect(currentIndex()));
}

void PlantTable::freezeFirstColumn()
{
    m_frozen = new QTableView(this);
    m_frozen->setObjectName(QStringLiteral("frozenSegments"));
    m_frozen->setHorizontalHeader(new TableHeader(m_frozen));
    m_frozen->setModel(model());
    // The shared model and selection model show a selection in both views. No focus and no edit
    // triggers keep keys and edits on the table itself.
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setSelectionMode(selectionMode());
    m_frozen->setWordWrap(false);
    m_frozen->verticalHeader()->hide();
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The same row height lines the rows up, which is why this runs after the table's row height
    // is set.
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(verticalScrollMode());
    // The table's viewport goes under the frozen view, so the frozen view is drawn over the
    // scrolled cells.
    viewport()->stackUnder(m_frozen);
    hideFrozenColumns();
    connect(model(), &QAbstractItemModel::columnsInserted, this, &PlantTable::hideFrozenColumns);
    connect(model(), &QAbstractItemModel::modelReset, this, &PlantTable::hideFrozenColumns);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) {
                if (column == 0) {
                    m_frozen->setColumnWidth(0, width);
                    placeFrozenColumn();
                }
            });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    placeFrozenColumn();
}

void PlantTable::hideFrozenColumns()
{
    if (m_frozen == nullptr)
        return;
    // Every column but the first is hidden, including those the model adds later through the
    // connections in freezeFirstColumn.
    for (int c = 1; c < model()->columnCount(); ++c)
        m_frozen->setColumnHidden(c, true);
    m_frozen->setColumnWidth(0, columnWidth(0));
}

void PlantTable::placeFrozenColumn()
{
    if (m_frozen == nullptr)
        return;
    // The frozen view sits right of the row header and inside the frame. It is as tall as the
    // viewport and the header together, so that its own heading covers the table's first.
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                          viewport()->height() + horizontalHeader()->height());
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    // Where the first column stands in its place, the table's own is shown (and edited).
    m_frozen->setVisible(horizontalScrollBar()->value() > 0 && !isColumnHidden(0));
}

void PlantTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeFrozenColumn();
}

void PlantTable::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Vertical steps reach the frozen view through the linked scroll bars; only a sideways step
    // can change whether it is wanted.
    if (dx != 0)
        placeFrozenColumn();
}

} // namespace planner
