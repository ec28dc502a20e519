#include "planner/plant_table.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QPainter>
#include <QTimer>

#include "planner/input_columns.h"
#include "planner/plant_model.h"

namespace planner {

QModelIndex PlantTable::nextInputCell(bool forward)
{
    auto *plant = qobject_cast<PlantModel *>(model());
    const QModelIndex current = currentIndex();
    if (plant == nullptr || !current.isValid())
        return {};
    std::vector<int> shown;
    for (int c = 0; c < int(kInputColumnCount); ++c)
        if (!isColumnHidden(c))
            shown.push_back(c);
    if (shown.empty())
        return {};
    int row = current.row();
    const auto at = std::find(shown.begin(), shown.end(), current.column());
    if (forward) {
        if (at != shown.end() && at + 1 != shown.end())
            return plant->index(row, *(at + 1));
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
    const bool inList = focus != nullptr && focus->window()->windowType() == Qt::Popup;
    const bool inEditor =
        focus == nullptr || focus == editor || (editor != nullptr && editor->isAncestorOf(focus));
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (inEditor)
        setFocus();
    // A list's popup hands the focus back to the editor as it closes: once it has.
    if (inList)
        QTimer::singleShot(0, this, [this] { setFocus(); });
    switch (hint) {
    case QAbstractItemDelegate::SubmitModelCache: {
        const QModelIndex current = currentIndex();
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
    if (!hasFocus() || !current.isValid() || indexWidget(current) != nullptr)
        return;
    // The style's own frame is a shade of the selection's colour, lost on a selected cell: a
    // frame in the colour of the text on it, two pixels wide, inside the cell's grid lines.
    const bool selected = selectionModel()->isSelected(current);
    QPainter painter(viewport());
    QPen pen(palette().color(selected ? QPalette::HighlightedText : QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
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

} // namespace planner
