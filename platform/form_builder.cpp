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
    if (look == Look::BoldBlue) {
        edit.SetFontStyle(true, false);
        edit.SetFontColor(QColor(0x00, 0x00, 0xFF)); // clBlue
    }
}

void applyLook(TLabel &label, Look look)
{
    if (look == Look::Bold || look == Look::BoldUnderlined)
        label.SetFontStyle(true, look == Look::BoldUnderlined);
}

bool sameParent(const ControlSpec &spec, const char *parent)
{
    if (spec.parent == nullptr || parent == nullptr)
        return spec.parent == parent;
    return std::string_view(spec.parent) == parent;
}

} // namespace

QWidget *FormBuilder::named(const char *name) const
{
    if (name == nullptr)
        return &m_form;
    return m_form.findChild<QWidget *>(QString::fromLatin1(name));
}

template <class Kind> Kind *FormBuilder::add(const ControlSpec &spec)
{
    QWidget *parent = named(spec.parent);
    Kind *control = nullptr;
    if constexpr (std::is_same_v<Kind, TTabSheet>) {
        control = new TTabSheet(static_cast<TPageControl *>(parent), textOf(spec.text));
    } else {
        control = new Kind(parent);
        control->setGeometry(spec.place);
    }
    if constexpr (std::is_same_v<Kind, TEdit>) {
        control->SetText(textOf(spec.text));
        control->SetReadOnly(spec.access == ReadOnly);
        applyLook(*control, spec.look);
    } else if constexpr (std::is_same_v<Kind, TLabel>) {
        control->SetText(textOf(spec.text));
        applyLook(*control, spec.look);
    } else if constexpr (std::is_same_v<Kind, TButton>) {
        control->SetText(textOf(spec.text));
    }
    control->setObjectName(QString::fromLatin1(spec.name));
    return control;
}

template TEdit *FormBuilder::add<TEdit>(const ControlSpec &);
template TLabel *FormBuilder::add<TLabel>(const ControlSpec &);
template TButton *FormBuilder::add<TButton>(const ControlSpec &);
template TPageControl *FormBuilder::add<TPageControl>(const ControlSpec &);
template TTabSheet *FormBuilder::add<TTabSheet>(const ControlSpec &);

void FormBuilder::finish(std::span<const ControlSpec *const> specs)
{
    for (const ControlSpec *spec : specs) {
        if (spec->label == nullptr)
            continue;
        auto *label = static_cast<TLabel *>(named(spec->label));
        QWidget *field = named(spec->name);
        field->setAccessibleName(label->Text());
        label->setBuddy(field);
    }

    std::vector<QWidget *> chain;
    auto append = [&](auto &self, const char *parent) -> void {
        std::vector<const ControlSpec *> children;
        for (const ControlSpec *spec : specs)
            if (sameParent(*spec, parent))
                children.push_back(spec);
        std::stable_sort(children.begin(), children.end(),
                         [](const ControlSpec *a, const ControlSpec *b) {
                             return unsigned(a->tabOrder) < unsigned(b->tabOrder); // no stop last
                         });
        for (const ControlSpec *child : children) {
            if (child->tabOrder != kNoTabStop)
                chain.push_back(named(child->name));
            self(self, child->name);
        }
    };
    append(append, nullptr);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace platform
