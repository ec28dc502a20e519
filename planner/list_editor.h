#pragma once
// The editors of the cells that name something from a list: a list of what the cell may name,
// that takes any typed text as well. Each entry shows its text and, on a second line, what it
// stands for (in full in its tool tip, for assistive technology its description). Choosing an
// entry ends the edit with its text in the cell, one undo step.
//   Kabel       every cable of the catalogue the window judges by (the same the plan command
//               fills R and C from, planner/catalogue.h): a cable chosen from the list is handed
//               to whoever made the delegate (the window writes its R and C into the row); a
//               name typed is the cell's text alone
//                 J-Y(St)Y 2x0,8
//                   74 Ohm/km Schleife (37 je Leiter), 100 nF/km – Kamstrup, M-Bus Master …
//   Mastertyp   every master of the master catalogue the window judges by (planner/masters.h),
//               with its figures and source on the second line
//                 Relay W60
//                   60 Lasteinheiten, Ruhepegel 25,5 V, Ri 15 Ohm, Nennstrom 90 mA – Relay, …
//   Abzweig von the other segments of the row's bus, at whose far end the row may begin (an
//               empty cell: at the master)
//   Verteilung  "am Ende" and "verteilt" (planner/distribution_words.h); the cell takes the plan's
//               key, "end" or "even", for either word chosen or typed

#include <functional>
#include <string>
#include <vector>

#include <QStyledItemDelegate>

#include "plan/cable_catalogue.h"
#include "plan/master_catalogue.h"

namespace planner {

// One entry of an editor's list.
struct Offer {
    std::string text;    // what goes into the cell: "J-Y(St)Y 2x0,8"
    std::string label;   // what the list shows, where it is not the text: "am Ende" for "end"
    std::string line;    // the second line
    std::string details; // the tool tip
};

// The Kabel column's entries, the catalogue's figures with the separator in force (entryLine and
// entryDetails of planner/catalogue.h).
std::vector<Offer> cableOffers(const plan::CableCatalogue &catalogue, char separator);
// The Mastertyp column's entries, each master's figures with the separator in force.
std::vector<Offer> masterOffers(const plan::MasterCatalogue &masters, char separator);
// The Abzweig von column's: the segments named, in their order.
std::vector<Offer> branchOffers(const std::vector<std::string> &segments);
// The Verteilung column's: "am Ende" for "end" (alle am fernen Ende) and "verteilt" for "even"
// (gleichmäßig verteilt).
std::vector<Offer> distributionOffers();

class ListDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // What an editor offers as it opens: whoever makes the delegate knows the separator and the
    // catalogue in force.
    using Offers = std::function<std::vector<Offer>()>;
    // The same for offers that depend on the cell's row (the segments of the row's bus).
    using OffersAt = std::function<std::vector<Offer>(const QModelIndex &index)>;
    // What becomes of an entry chosen from the list (not typed): by default, the cell's text.
    using Chosen = std::function<void(const QModelIndex &index, const QString &text)>;
    // The editors are named name (for tests and assistive technology: "cableEditor") and offer
    // what offers gives.
    ListDelegate(Offers offers, QString name, QString accessibleName, QObject *parent = nullptr,
                 Chosen chosen = {});
    ListDelegate(OffersAt offers, QString name, QString accessibleName, QObject *parent = nullptr,
                 Chosen chosen = {});

    // An editable QComboBox, one item an offer.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    OffersAt m_offers;
    Chosen m_chosen;
    QString m_name, m_accessibleName;
};

} // namespace planner
