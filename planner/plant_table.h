#pragma once
// The plant's table as a spreadsheet keeps its keyboard rhythm while a cell is edited:
//   Return (or Enter)  ends the edit and moves down a row, in the same column
//   Tab                ends it and edits the next input cell to the right, skipping hidden
//                      columns and the verdict's; from the last input cell to the next row's
//                      first, and from the last row's a new row is appended (one undo step)
//   Shift+Tab          the same leftwards, from the first input cell to the row above's last
// and whenever an editor closes (a choice from a list editor among them), the table has the
// focus again, so that the next key acts on it. Outside an edit, Tab leaves the table for the
// segment's detail, as the window's Tab order has it.
// While the table has the focus, its current cell wears a frame that stands out from the
// selection (a style's own focus frame is a shade of the selection's colour, or drawn only after a
// key moved the focus): where the next key acts is always in view. Without the focus, no frame.

// Scrolled sideways, the Segment column stays in view at the left: a second view of the same
// model and selection shows it alone over the scrolled cells (Qt's frozen-column pattern), and
// goes where the first column is in its place anyway, so that the table's own cell is edited.

#include <QTableView>

namespace planner {

class PlantTable final : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // Shows the first column over the scrolled table; once, after the model and the row height
    // are set.
    void freezeFirstColumn();

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The input cell after (or before) the current one, in the order Tab goes; invalid where
    // there is none (the first cell, going back).
    QModelIndex nextInputCell(bool forward);
    // The frozen column's place and size, and whether it is wanted (the table scrolled sideways).
    void placeFrozenColumn();
    void hideFrozenColumns();

    QTableView *m_frozen = nullptr;
};

} // namespace planner
