/*
 * Creates each control of a layout table under its named parent and gives it its text, access,
 * look and objectName. Lookups go through objectName, so a parent must exist before its child is
 * added. finish then links labels to fields and walks the parent tree depth first to chain the tab
 * order.
 */
#include "platform/form_builder.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

QString textOf(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

void applyLook(TEdit &edit, Look look)
{
    // Only BoldBlue changes a field; every other look leaves it as built.
    if (look == Look::BoldBlue) {
        edit.SetFontStyle(true, false);
        edit.SetFontColor(QColor(0x00, 0x00, 0xFF)); // clBlue
    }
}

void applyLook(TLabel &label, Look look)
{
    // A label with BoldBlue is drawn plain; only Bold and BoldUnderlined style it.
    if (look == Look::Bold || look == Look::BoldUnderlined)
        label.SetFontStyle(true, look == Look::BoldUnderlined);
}

bool sameParent(const ControlLayout &layout, const char *parent)
{
    // Two null parents match (both the form), a null and a name never do, and two names are
    // compared as text.
    if (layout.parent == nullptr || parent == nullptr)
        return layout.parent == parent;
    return std::string_view(layout.parent) == parent;
}

} // namespace

QWidget *FormBuilder::named(const char *name) const
{
    // A null name stands for the form, the parent of top-level controls.
    if (name == nullptr)
        return &m_form;
    return m_form.findChild<QWidget *>(QString::fromLatin1(name));
}

template <class Kind> Kind *FormBuilder::add(const ControlLayout &layout)
{
    QWidget *parent = named(layout.parent);
    Kind *control = nullptr;
    // A page is placed by its page control, so its place is not used; its text becomes the tab's
    // caption.
    if constexpr (std::is_same_v<Kind, TTabSheet>) {
        control = new TTabSheet(static_cast<TPageControl *>(parent), textOf(layout.text));
    } else {
        control = new Kind(parent);
        control->setGeometry(layout.place);
    }
    if constexpr (std::is_same_v<Kind, TEdit>) {
        control->SetText(textOf(layout.text));
        control->SetReadOnly(layout.access == ReadOnly);
        applyLook(*control, layout.look);
    } else if constexpr (std::is_same_v<Kind, TLabel>) {
        control->SetText(textOf(layout.text));
        applyLook(*control, layout.look);
    } else if constexpr (std::is_same_v<Kind, TButton>) {
        control->SetText(textOf(layout.text));
    }
    control->setObjectName(QString::fromLatin1(layout.name));
    return control;
}

template TEdit *FormBuilder::add<TEdit>(const ControlLayout &);
template TLabel *FormBuilder::add<TLabel>(const ControlLayout &);
template TButton *FormBuilder::add<TButton>(const ControlLayout &);
template TPageControl *FormBuilder::add<TPageControl>(const ControlLayout &);
template TTabSheet *FormBuilder::add<TTabSheet>(const ControlLayout &);

void FormBuilder::finish(std::span<const ControlLayout *const> layouts)
{
    for (const ControlLayout *layout : layouts) {
        if (layout->label == nullptr)
            continue;
        auto *label = static_cast<TLabel *>(named(layout->label));
        QWidget *field = named(layout->name);
        field->setAccessibleName(label->Text());
        label->setBuddy(field);
    }

    std::vector<QWidget *> chain;
    auto append = [&](auto &self, const char *parent) -> void {
        std::vector<const ControlLayout *> children;
        for (const ControlLayout *layout : layouts)
            if (sameParent(*layout, parent))
                children.push_back(layout);
        std::stable_sort(children.begin(), children.end(),
                         [](const ControlLayout *a, const ControlLayout *b) {
                             // As unsigned, kNoTabStop (-1) is the largest value: orders 2, -1, 0
                             // sort to 0, 2, -1.
                             return unsigned(a->tabOrder) < unsigned(b->tabOrder); // no stop last
                         });
        for (const ControlLayout *child : children) {
            if (child->tabOrder != kNoTabStop)
                chain.push_back(named(child->name));
            // A child's own children follow it, stop or not, so a page's fields come after its
            // page control.
            self(self, child->name);
        }
    };
    append(append, nullptr);
    // Linking each adjacent pair makes the chain's order the focus order.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace platform
