#include "ui/unit1.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "bus/computations.h"
#include "platform/application.h"
#include "platform/decimal_separator.h"

namespace ui {

TForm1 *Form1 = nullptr;

namespace {

using platform::TButton;
using platform::TEdit;
using platform::TLabel;
using platform::TPageControl;
using platform::TTabSheet;

using Member = std::variant<TEdit * TForm1::*, TLabel * TForm1::*, TButton * TForm1::*,
                            TPageControl * TForm1::*, TTabSheet * TForm1::*>;

enum class Look { Plain, Bold, BoldUnderlined, BoldBlue };
enum Access : bool { Input = false, ReadOnly = true };
constexpr int kNoStop = -1;

// One control: where it sits in its parent, its text, its look and its place in the tab
// order of its parent; for a field, the label whose text names it.
struct Control {
    Member member;
    const char *name;
    const char *parent; // nullptr: the window
    QRect place;
    const char *text;
    Look look = Look::Plain;
    Access access = Input;
    int tabOrder = kNoStop;
    const char *label = nullptr;
};

// The layout of the window, in the declaration order of the controls. A label is 13 pixels
// high, a field 21; the pages fill the page control.
// clang-format off
const Control kLayout[] = {
    {&TForm1::Edit1, "Edit1", nullptr, {168, 16, 73, 21}, "75", Look::Plain, Input, 0, "Label1"},
    {&TForm1::Label1, "Label1", nullptr, {24, 16, 78, 13}, "Kabelwiderstand"},
    {&TForm1::Label2, "Label2", nullptr, {248, 16, 41, 13}, "Ohm/km"},
    {&TForm1::Label3, "Label3", nullptr, {24, 40, 70, 13}, "Kabelkapazität"},
    {&TForm1::Edit2, "Edit2", nullptr, {168, 40, 73, 21}, "50", Look::Plain, Input, 1, "Label3"},
    {&TForm1::Label4, "Label4", nullptr, {248, 40, 31, 13}, "nF/km"},
    {&TForm1::PageControl1, "PageControl1", nullptr, {0, 75, 646, 340}, "", Look::Plain, Input, 2},
    {&TForm1::TabSheet1, "TabSheet1", "PageControl1", {}, "Berechnung der Länge"},
    {&TForm1::TabSheet2, "TabSheet2", "PageControl1", {}, "Berechnung der Zähleranzahl"},
    {&TForm1::Label5, "Label5", "TabSheet1", {48, 32, 86, 13}, "Anzahl der Zähler:"},
    {&TForm1::Label6, "Label6", "TabSheet1", {48, 144, 82, 13}, "Max. Kabellänge:"},
    {&TForm1::Label7, "Label7", "TabSheet1", {272, 144, 14, 13}, "km"},
    {&TForm1::Label8, "Label8", "TabSheet1", {48, 96, 82, 13}, "Gesamtkapazität:"},
    {&TForm1::Label9, "Label9", "TabSheet1", {272, 96, 12, 13}, "nF"},
    {&TForm1::Edit3, "Edit3", "TabSheet1", {192, 32, 73, 21}, "50", Look::Plain, Input, 0, "Label5"},
    {&TForm1::Edit4, "Edit4", "TabSheet1", {192, 144, 73, 21}, "", Look::Plain, ReadOnly, 1, "Label6"},
    {&TForm1::Button1, "Button1", "TabSheet1", {256, 252, 89, 25}, "Berechnen", Look::Plain, Input, 2},
    {&TForm1::Edit5, "Edit5", "TabSheet1", {192, 96, 73, 21}, "", Look::Plain, ReadOnly, 3, "Label8"},
    {&TForm1::Label16, "Label16", "TabSheet1", {48, 168, 126, 13}, "Länge bei 300 Bits/s max.:"},
    {&TForm1::Edit13, "Edit13", "TabSheet1", {192, 168, 73, 21}, "", Look::Plain, ReadOnly, 4, "Label16"},
    {&TForm1::Label17, "Label17", "TabSheet1", {272, 168, 14, 13}, "km"},
    {&TForm1::Label18, "Label18", "TabSheet1", {48, 192, 132, 13}, "Länge bei 2400 Bits/s max.:"},
    {&TForm1::Edit14, "Edit14", "TabSheet1", {192, 192, 73, 21}, "", Look::Plain, ReadOnly, 5, "Label18"},
    {&TForm1::Label19, "Label19", "TabSheet1", {272, 192, 14, 13}, "km"},
    {&TForm1::Label20, "Label20", "TabSheet1", {48, 216, 132, 13}, "Länge bei 9600 Bits/s max.:"},
    {&TForm1::Edit15, "Edit15", "TabSheet1", {192, 216, 73, 21}, "", Look::Plain, ReadOnly, 6, "Label20"},
    {&TForm1::Label21, "Label21", "TabSheet1", {272, 216, 14, 13}, "km"},
    {&TForm1::Label10, "Label10", "TabSheet1", {344, 128, 109, 13}, "Zusammenfassung:", Look::BoldUnderlined},
    {&TForm1::Label11, "Label11", "TabSheet1", {344, 152, 105, 13}, "Anzahl der Zähler:", Look::Bold},
    {&TForm1::Edit6, "Edit6", "TabSheet1", {496, 152, 49, 21}, "", Look::BoldBlue, ReadOnly, 7, "Label11"},
    {&TForm1::Label22, "Label22", "TabSheet1", {344, 176, 87, 13}, "Max. Baudrate:", Look::Bold},
    {&TForm1::Edit16, "Edit16", "TabSheet1", {496, 176, 73, 21}, "", Look::BoldBlue, ReadOnly, 8, "Label22"},
    {&TForm1::Label24, "Label24", "TabSheet1", {574, 184, 34, 13}, "Bits/s", Look::Bold},
    {&TForm1::Label25, "Label25", "TabSheet1", {576, 208, 17, 13}, "km", Look::Bold},
    {&TForm1::Edit17, "Edit17", "TabSheet1", {496, 200, 73, 21}, "", Look::BoldBlue, ReadOnly, 9, "Label23"},
    {&TForm1::Label23, "Label23", "TabSheet1", {344, 200, 99, 13}, "Max. Kabellänge:", Look::Bold},
    {&TForm1::Edit7, "Edit7", "TabSheet2", {112, 120, 73, 21}, "", Look::Plain, ReadOnly, 0, "Label12"},
    {&TForm1::Edit8, "Edit8", "TabSheet2", {112, 144, 73, 21}, "", Look::Plain, ReadOnly, 1, "Label13"},
    {&TForm1::Edit9, "Edit9", "TabSheet2", {112, 168, 73, 21}, "", Look::Plain, ReadOnly, 2, "Label14"},
    {&TForm1::Label12, "Label12", "TabSheet2", {48, 120, 48, 13}, "300 Bits/s"},
    {&TForm1::Label13, "Label13", "TabSheet2", {48, 144, 54, 13}, "2400 Bits/s"},
    {&TForm1::Label14, "Label14", "TabSheet2", {48, 168, 54, 13}, "9600 Bits/s"},
    {&TForm1::Edit10, "Edit10", "TabSheet2", {456, 120, 49, 21}, "", Look::BoldBlue, ReadOnly, 3, "Label15"},
    {&TForm1::Edit11, "Edit11", "TabSheet2", {456, 144, 73, 21}, "", Look::BoldBlue, ReadOnly, 4, "Label30"},
    {&TForm1::Edit12, "Edit12", "TabSheet2", {456, 168, 73, 21}, "", Look::BoldBlue, ReadOnly, 5, "Label31"},
    {&TForm1::Label15, "Label15", "TabSheet2", {288, 120, 68, 13}, "Kabellänge:", Look::Bold},
    {&TForm1::Button2, "Button2", "TabSheet2", {272, 244, 81, 25}, "Berechnen", Look::Plain, Input, 6},
    {&TForm1::Label26, "Label26", "TabSheet2", {48, 32, 56, 13}, "Kabellänge:"},
    {&TForm1::Edit18, "Edit18", "TabSheet2", {144, 30, 57, 21}, "2", Look::Plain, Input, 7, "Label26"},
    {&TForm1::Label27, "Label27", "TabSheet2", {216, 32, 14, 13}, "km"},
    {&TForm1::Label28, "Label28", "TabSheet2", {48, 96, 35, 13}, "Anzahl:"},
    {&TForm1::Edit19, "Edit19", "TabSheet2", {112, 96, 73, 21}, "", Look::Plain, ReadOnly, 8, "Label28"},
    {&TForm1::Label29, "Label29", "TabSheet2", {288, 96, 109, 13}, "Zusammenfassung:", Look::BoldUnderlined},
    {&TForm1::Label30, "Label30", "TabSheet2", {288, 144, 87, 13}, "Max. Baudrate:", Look::Bold},
    {&TForm1::Label31, "Label31", "TabSheet2", {288, 168, 114, 13}, "Max. Anzahl Zähler:", Look::Bold},
    {&TForm1::Label32, "Label32", "TabSheet2", {512, 120, 17, 13}, "km", Look::Bold},
    {&TForm1::Label33, "Label33", "TabSheet2", {536, 146, 34, 13}, "Bits/s", Look::Bold},
};
// clang-format on

// The field of each result the computations write.
const std::pair<bus::Field, TEdit * TForm1::*> kResultFields[] = {
    {bus::Field::Edit4, &TForm1::Edit4},   {bus::Field::Edit5, &TForm1::Edit5},
    {bus::Field::Edit13, &TForm1::Edit13}, {bus::Field::Edit14, &TForm1::Edit14},
    {bus::Field::Edit15, &TForm1::Edit15}, {bus::Field::Edit6, &TForm1::Edit6},
    {bus::Field::Edit16, &TForm1::Edit16}, {bus::Field::Edit17, &TForm1::Edit17},
    {bus::Field::Edit19, &TForm1::Edit19}, {bus::Field::Edit7, &TForm1::Edit7},
    {bus::Field::Edit8, &TForm1::Edit8},   {bus::Field::Edit9, &TForm1::Edit9},
    {bus::Field::Edit10, &TForm1::Edit10}, {bus::Field::Edit11, &TForm1::Edit11},
    {bus::Field::Edit12, &TForm1::Edit12},
};

// Writes each result into its field as the computation hands it over.
class FieldSink final : public bus::ResultSink {
public:
    explicit FieldSink(TForm1 &form) : m_form(form) {}

    void write(bus::Field field, std::string_view text) override
    {
        for (const auto &[result, member] : kResultFields)
            if (result == field)
                (m_form.*member)->SetText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }

private:
    TForm1 &m_form;
};

QString textOf(const char *utf8)
{
    return QString::fromUtf8(utf8);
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

} // namespace

TForm1::TForm1()
{
    SetCaption(QStringLiteral("M-Bus Netzwerkberrechnung"));
    SetClientSize(646, 415);

    auto widgetNamed = [this](const char *name) -> QWidget * {
        if (name == nullptr)
            return this;
        return findChild<QWidget *>(QString::fromLatin1(name));
    };

    for (const Control &c : kLayout) {
        QWidget *parent = widgetNamed(c.parent);
        std::visit(
            [&](auto member) {
                using Kind =
                    std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                Kind *control = nullptr;
                if constexpr (std::is_same_v<Kind, TTabSheet>) {
                    control = new TTabSheet(static_cast<TPageControl *>(parent), textOf(c.text));
                } else {
                    control = new Kind(parent);
                    control->setGeometry(c.place);
                }
                if constexpr (std::is_same_v<Kind, TEdit>) {
                    control->SetText(textOf(c.text));
                    control->SetReadOnly(c.access == ReadOnly);
                    applyLook(*control, c.look);
                } else if constexpr (std::is_same_v<Kind, TLabel>) {
                    control->SetText(textOf(c.text));
                    applyLook(*control, c.look);
                } else if constexpr (std::is_same_v<Kind, TButton>) {
                    control->SetText(textOf(c.text));
                }
                control->setObjectName(QString::fromLatin1(c.name));
                this->*member = control;
            },
            c.member);
    }

    for (const Control &c : kLayout) {
        if (c.label == nullptr)
            continue;
        auto *label = static_cast<TLabel *>(widgetNamed(c.label));
        QWidget *field = widgetNamed(c.name);
        field->setAccessibleName(label->Text());
        label->setBuddy(field);
    }

    // The tab chain: the window's stops in their tab order, each container followed by the
    // stops inside it, so the page control's tabs come before the fields of its pages.
    std::vector<QWidget *> chain;
    auto append = [&](auto &self, const char *parent) -> void {
        std::vector<const Control *> children;
        for (const Control &c : kLayout)
            if ((c.parent == nullptr) == (parent == nullptr) &&
                (parent == nullptr || std::string_view(c.parent) == parent))
                children.push_back(&c);
        std::stable_sort(children.begin(), children.end(), [](const Control *a, const Control *b) {
            return unsigned(a->tabOrder) < unsigned(b->tabOrder); // kNoStop sorts last
        });
        for (const Control *c : children) {
            if (c->tabOrder != kNoStop)
                chain.push_back(widgetNamed(c->name));
            self(self, c->name);
        }
    };
    append(append, nullptr);
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    PageControl1->setCurrentWidget(TabSheet1);
    // A failure is shown before it leaves the slot: no exception may unwind through Qt.
    connect(Button1, &TButton::clicked, this, platform::Guarded(this, &TForm1::Button1Click));
    connect(Button2, &TButton::clicked, this, platform::Guarded(this, &TForm1::Button2Click));
}

void TForm1::Button1Click()
{
    const std::string resistance = Edit1->Text().toStdString();
    const std::string capacitance = Edit2->Text().toStdString();
    const std::string meters = Edit3->Text().toStdString();
    if (bus::isMissing({resistance, capacitance, meters})) {
        platform::ShowMessage(QString::fromUtf8(bus::kMissingParameters.data(),
                                                qsizetype(bus::kMissingParameters.size())));
        return;
    }
    ComputeCableLength();
}

void TForm1::Button2Click()
{
    const std::string resistance = Edit1->Text().toStdString();
    const std::string capacitance = Edit2->Text().toStdString();
    const std::string length = Edit18->Text().toStdString();
    if (bus::isMissing({resistance, capacitance, length})) {
        platform::ShowMessage(QString::fromUtf8(bus::kMissingParameters.data(),
                                                qsizetype(bus::kMissingParameters.size())));
        return;
    }
    ComputeMeterCount();
}

namespace {

char decimalSeparator()
{
    return platform::Application != nullptr ? platform::Application->DecimalSeparator()
                                            : platform::readDecimalSeparator();
}

} // namespace

void TForm1::ComputeCableLength()
{
    const std::string resistance = Edit1->Text().toStdString();
    const std::string capacitance = Edit2->Text().toStdString();
    const std::string meters = Edit3->Text().toStdString();
    FieldSink sink(*this);
    bus::cableLength({resistance, capacitance, meters}, decimalSeparator(), sink);
}

void TForm1::ComputeMeterCount()
{
    const std::string resistance = Edit1->Text().toStdString();
    const std::string capacitance = Edit2->Text().toStdString();
    const std::string length = Edit18->Text().toStdString();
    FieldSink sink(*this);
    bus::meterCount({resistance, capacitance, length}, decimalSeparator(), sink);
}

} // namespace ui
