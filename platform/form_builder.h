#pragma once
// A form's controls built from its layout table: one line per control, in the form's
// declaration order, giving where it sits in its parent, its text, its look, its place in the
// tab order and, for a field, the label that names it.
//
//   const FormControl<TForm1> kLayout[] = {
//       {&TForm1::Edit1, {"Edit1", nullptr, {168, 16, 73, 21}, "75", Look::Plain, Input, 0,
//       "Label1"}},
//       {&TForm1::Label1, {"Label1", nullptr, {24, 16, 78, 13}, "Kabelwiderstand"}}, ...
//   };
//   buildForm(*this, kLayout);
//
// buildForm creates each control with its objectName, stores it in its member, makes each
// field's label its buddy and gives the field the label's text as its accessible name, and
// chains the tab order: the form's stops in their order, each container followed by the stops
// inside it (so the page control's tabs come before the fields of its pages).

#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include <QRect>

#include "platform/controls.h"

namespace platform {

enum class Look { Plain, Bold, BoldUnderlined, BoldBlue };
enum Access : bool { Input = false, ReadOnly = true };
inline constexpr int kNoTabStop = -1;

// Everything of a control but the member it goes into.
struct ControlLayout {
    const char *name;
    const char *parent; // nullptr: the form
    QRect place;        // in the parent; a page fills its page control
    std::string_view text;
    Look look = Look::Plain;
    Access access = Input;
    int tabOrder = kNoTabStop;
    const char *label = nullptr; // the label that names a field
};

template <class Form> struct FormControl {
    std::variant<TEdit * Form::*, TLabel * Form::*, TButton * Form::*, TPageControl * Form::*,
                 TTabSheet * Form::*>
        member;
    ControlLayout layout;
};

// Builds the controls one after the other; a parent comes before its children in the table.
class FormBuilder {
public:
    explicit FormBuilder(TForm &form) : m_form(form) {}

    template <class Kind> Kind *add(const ControlLayout &layout);
    // Buddies, accessible names and the tab chain, once every control is built.
    void finish(std::span<const ControlLayout *const> layouts);

private:
    QWidget *named(const char *name) const;
    TForm &m_form;
};

template <class Form> void buildForm(Form &form, std::span<const FormControl<Form>> table)
{
    FormBuilder builder(form);
    std::vector<const ControlLayout *> layouts;
    for (const FormControl<Form> &control : table) {
        std::visit(
            [&](auto member) {
                using Kind = std::remove_pointer_t<std::remove_reference_t<decltype(form.*member)>>;
                form.*member = builder.add<Kind>(control.layout);
            },
            control.member);
        layouts.push_back(&control.layout);
    }
    builder.finish(layouts);
}

} // namespace platform
