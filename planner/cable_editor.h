#pragma once
// The Kabel column's editor: a list of every cable of the catalogue in force (the same the plan
// command fills R and C from, planner/catalogue.h) that takes any typed text as well. Each
// entry shows its designation and, on a second line, its loop resistance, capacitance and
// source (in full in its tool tip, for assistive technology its description). Choosing an
// entry ends the edit with its designation in the cell, one undo step; R and C stay as typed,
// and where they are empty judging fills them from the catalogue.
//
//   J-Y(St)Y 2x0,8
//     74 Ohm/km Schleife (37 je Leiter), 100 nF/km – Kamstrup, M-Bus Master MultiPort 250L …

#include <string>

#include <QStyledItemDelegate>

#include "plan/cable_catalogue.h"

namespace planner {

// The second line of an entry, its figures with the separator in force:
//   "74 Ohm/km Schleife (37 je Leiter), 100 nF/km – Kamstrup, M-Bus Master MultiPort 250L
//   guide, p.16"
std::string entryLine(const plan::CableEntry &entry, char separator);

// The entry's tool tip: its designation, the line, and the note where sources disagree.
std::string entryDetails(const plan::CableEntry &entry, char separator);

class CableDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // An editable QComboBox named "cableEditor", one item a catalogue entry.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

} // namespace planner
