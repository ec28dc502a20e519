#include "planner/list_editor.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QWheelEvent>

#include "plan/segment_report.h"
#include "plan/verdict.h"
#include "planner/catalogue.h"
#include "planner/distribution_words.h"
#include "planner/masters.h"

namespace planner {

namespace {

// Where an item of the list keeps its second line.
constexpr int kLineRole = Qt::UserRole + 1;
// And the text it puts into the cell.
constexpr int kTextRole = Qt::UserRole + 2;

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The list's items on two lines: the designation, and below it in the text's lighter colour
// the figures and the source.
class EntryLines final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString designation = item.text;
        item.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorRole role = selected ? QPalette::HighlightedText : QPalette::Text;
        const int line = option.fontMetrics.height();
        painter->save();
        painter->setPen(option.palette.color(QPalette::Normal, role));
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->drawText(text.adjusted(0, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          QFontMetrics(bold).elidedText(designation, Qt::ElideRight, text.width()));
        painter->setFont(option.font);
        if (!selected)
            painter->setPen(option.palette.color(QPalette::Normal, QPalette::PlaceholderText));
        painter->drawText(text.adjusted(0, 2 + line, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          option.fontMetrics.elidedText(index.data(kLineRole).toString(),
                                                        Qt::ElideRight, text.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize one = QStyledItemDelegate::sizeHint(option, index);
        const int width =
            option.fontMetrics.horizontalAdvance(index.data(kLineRole).toString()) + 16;
        return {std::max(one.width(), std::min(width, 720)), 2 * option.fontMetrics.height() + 6};
    }
};

// The editor's combo box. A combo box takes an entry at Up, Down or a turn of the wheel, which
// here would end the edit with a cable nobody chose: those keys open the list instead, and the
// wheel scrolls the table. The keys that open its list (Alt+Down, Alt+Up) are kept from the
// table's shortcuts that move rows: while a cell is edited, they are the list's.
class ListEditor final : public QComboBox {
public:
    explicit ListEditor(QWidget *parent) : QComboBox(parent) {}

    // Whether the text was typed since the editor opened or its list was last shown: an entry
    // activated then is a name typed, not a choice from the list.
    bool typed() const { return m_typed; }
    void watchTyping()
    {
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
    }

    void showPopup() override
    {
        m_typed = false;
        QComboBox::showPopup();
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) &&
                key->modifiers() == Qt::AltModifier) {
                event->accept();
                return true;
            }
        }
        return QComboBox::event(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (event->modifiers() == Qt::NoModifier) {
                showPopup();
                return;
            }
            break;
        default:
            break;
        }
        QComboBox::keyPressEvent(event);
    }

    void wheelEvent(QWheelEvent *event) override { event->ignore(); }

private:
    bool m_typed = false;
};

} // namespace

std::vector<Offer> cableOffers(const plan::CableCatalogue &catalogue, char separator)
{
    std::vector<Offer> offers;
    for (const plan::CableEntry &entry : catalogue.entries())
        offers.push_back(
            {entry.designation, {}, entryLine(entry, separator), entryDetails(entry, separator)});
    return offers;
}

std::vector<Offer> distributionOffers()
{
    std::vector<Offer> offers;
    for (const plan::Distribution distribution :
         {plan::Distribution::End, plan::Distribution::Even}) {
        const std::string key(plan::distributionKey(distribution));
        const std::string word(distributionWord(distribution));
        const std::string line = "Zähler " + plan::distributionText(distribution);
        offers.push_back({key, word, line, word + ": " + line + " (in der Datei " + key + ")"});
    }
    return offers;
}

std::vector<Offer> masterOffers(const plan::MasterCatalogue &masters, char separator)
{
    std::vector<Offer> offers;
    for (const plan::MasterEntry &entry : masters.entries())
        offers.push_back(
            {entry.designation, {}, masterLine(entry, separator), masterDetails(entry, separator)});
    return offers;
}

std::vector<Offer> branchOffers(const std::vector<std::string> &segments)
{
    std::vector<Offer> offers;
    for (const std::string &segment : segments)
        offers.push_back(
            {segment, {}, "an seinem fernen Ende", "Abzweig am fernen Ende von " + segment});
    return offers;
}

ListDelegate::ListDelegate(Offers offers, QString name, QString accessibleName, QObject *parent,
                           Chosen chosen)
    : ListDelegate(OffersAt([offers = std::move(offers)](const QModelIndex &) { return offers(); }),
                   std::move(name), std::move(accessibleName), parent, std::move(chosen))
{
}

ListDelegate::ListDelegate(OffersAt offers, QString name, QString accessibleName, QObject *parent,
                           Chosen chosen)
    : QStyledItemDelegate(parent), m_offers(std::move(offers)), m_chosen(std::move(chosen)),
      m_name(std::move(name)), m_accessibleName(std::move(accessibleName))
{
}

QWidget *ListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &index) const
{
    auto *editor = new ListEditor(parent);
    editor->setObjectName(m_name);
    editor->setAccessibleName(m_accessibleName);
    editor->setEditable(true);
    editor->watchTyping();
    // Typed text stays as typed: nothing completes it, nothing joins the list.
    editor->setCompleter(nullptr);
    editor->setInsertPolicy(QComboBox::NoInsert);
    editor->setMaxVisibleItems(12);
    editor->setItemDelegate(new EntryLines(editor));
    auto *items = new QStandardItemModel(editor);
    for (const Offer &offer : m_offers(index)) {
        auto *item = new QStandardItem(qt(offer.label.empty() ? offer.text : offer.label));
        item->setData(qt(offer.text), kTextRole);
        const QString line = qt(offer.line);
        item->setData(line, kLineRole);
        item->setData(line, Qt::AccessibleDescriptionRole);
        // A tool tip takes what looks like markup as rich text: the user's file is outside.
        item->setToolTip(Qt::convertFromPlainText(qt(offer.details)));
        item->setEditable(false);
        items->appendRow(item);
    }
    editor->setModel(items);
    editor->view()->setTextElideMode(Qt::ElideRight);
    // The list as wide as its second lines, within reason, however narrow the column is.
    int widest = 0;
    for (int row = 0; row < items->rowCount(); ++row)
        widest = std::max(widest, editor->fontMetrics().horizontalAdvance(
                                      items->item(row)->data(kLineRole).toString()));
    editor->view()->setMinimumWidth(std::min(widest + 32, 720));
    // An entry chosen from the list is the edit's end.
    auto *self = const_cast<ListDelegate *>(this);
    connect(editor, &QComboBox::activated, self,
            [self, editor, cell = QPersistentModelIndex(index)] {
                if (!self->m_chosen || editor->typed()) {
                    emit self->commitData(editor);
                    emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
                    return;
                }
                const int at = editor->findText(editor->currentText(), Qt::MatchExactly);
                const QString text =
                    at >= 0 ? editor->itemData(at, kTextRole).toString() : editor->currentText();
                emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (cell.isValid())
                    self->m_chosen(cell, text);
            });
    return editor;
}

void ListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (combo == nullptr)
        return QStyledItemDelegate::setEditorData(editor, index);
    const QString text = index.data(Qt::EditRole).toString();
    const int at = combo->findData(text, kTextRole, Qt::MatchExactly);
    combo->setCurrentIndex(at);
    combo->setEditText(at >= 0 ? combo->itemText(at) : text);
    // As in a cell's line edit: the first key typed takes the place of the text.
    combo->lineEdit()->selectAll();
}

void ListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (combo == nullptr)
        return QStyledItemDelegate::setModelData(editor, model, index);
    // An entry's words, chosen or typed, put its text into the cell.
    const int at = combo->findText(combo->currentText(), Qt::MatchExactly);
    model->setData(index, at >= 0 ? combo->itemData(at, kTextRole) : combo->currentText(),
                   Qt::EditRole);
}

} // namespace planner
