/*
 * Builds the main window from the kLayout table and wires its two "Berechnen" buttons to
 * computations in bus. A click reads Edit1, Edit2 and the page's third input once into a Texts,
 * and stops with a message if one is empty. Otherwise it hands the texts to bus::cableLength or
 * bus::meterCount together with a FieldSink. The sink finds each result's control by the name the
 * page description gives it and sets its text right away. The window keeps no state of its own;
 * kLayout, the captions it takes from bus and the object names it assigns are what tie the
 * controls to the computations.
 */
#include "ui/unit1.h"

#include <string>

#include "bus/pages.h"
#include "platform/application.h"
#include "platform/form_builder.h"

namespace ui {

TForm1 *Form1 = nullptr;

namespace {

using bus::Field;
using platform::Access;
using platform::FormControl;
using platform::Input;
using platform::Look;
using platform::ReadOnly;

// The captions that name a page, its inputs and its results come from the page's description,
// where the companion finds them too.
constexpr std::string_view labelOf(Field field)
{
    // Goes through bus::resultField, the same lookup FieldSink uses to find the control name, so a
    // result's caption, unit and field always come from one entry.
    return bus::resultField(field).label;
}
constexpr std::string_view unitOf(Field field)
{
    return bus::resultField(field).unit;
}
constexpr const bus::InputField &kR = bus::kResistance;
constexpr const bus::InputField &kC = bus::kCapacitance;
// Each page's third input is the one its button reads besides Edit1 and Edit2: kN seeds Edit3 on
// the length page and kL seeds Edit18 on the count page, matching the Texts built in Button1Click
// and Button2Click.
constexpr const bus::InputField &kN = bus::kLengthPage.inputs[2];
constexpr const bus::InputField &kL = bus::kCountPage.inputs[2];

// The layout of the window, in the declaration order of the controls. A label is 13 pixels
// high, a field 21; the pages fill the page control.
// clang-format off
const FormControl<TForm1> kLayout[] = {
    {&TForm1::Edit1, {"Edit1", nullptr, {168, 16, 73, 21}, kR.defaultText, Look::Plain, Input, 0, "Label1"}},
    {&TForm1::Label1, {"Label1", nullptr, {24, 16, 78, 13}, kR.label}},
    {&TForm1::Label2, {"Label2", nullptr, {248, 16, 41, 13}, kR.unit}},
    {&TForm1::Label3, {"Label3", nullptr, {24, 40, 70, 13}, kC.label}},
    {&TForm1::Edit2, {"Edit2", nullptr, {168, 40, 73, 21}, kC.defaultText, Look::Plain, Input, 1, "Label3"}},
    {&TForm1::Label4, {"Label4", nullptr, {248, 40, 31, 13}, kC.unit}},
    {&TForm1::PageControl1, {"PageControl1", nullptr, {0, 75, 646, 340}, "", Look::Plain, Input, 2}},
    {&TForm1::TabSheet1, {"TabSheet1", "PageControl1", {}, bus::kLengthPage.title}},
    {&TForm1::TabSheet2, {"TabSheet2", "PageControl1", {}, bus::kCountPage.title}},
    {&TForm1::Label5, {"Label5", "TabSheet1", {48, 32, 86, 13}, kN.label}},
    {&TForm1::Label6, {"Label6", "TabSheet1", {48, 144, 82, 13}, labelOf(Field::Edit4)}},
    {&TForm1::Label7, {"Label7", "TabSheet1", {272, 144, 14, 13}, unitOf(Field::Edit4)}},
    {&TForm1::Label8, {"Label8", "TabSheet1", {48, 96, 82, 13}, labelOf(Field::Edit5)}},
    {&TForm1::Label9, {"Label9", "TabSheet1", {272, 96, 12, 13}, unitOf(Field::Edit5)}},
    {&TForm1::Edit3, {"Edit3", "TabSheet1", {192, 32, 73, 21}, kN.defaultText, Look::Plain, Input, 0, "Label5"}},
    {&TForm1::Edit4, {"Edit4", "TabSheet1", {192, 144, 73, 21}, "", Look::Plain, ReadOnly, 1, "Label6"}},
    {&TForm1::Button1, {"Button1", "TabSheet1", {256, 252, 89, 25}, "Berechnen", Look::Plain, Input, 2}},
    {&TForm1::Edit5, {"Edit5", "TabSheet1", {192, 96, 73, 21}, "", Look::Plain, ReadOnly, 3, "Label8"}},
    {&TForm1::Label16, {"Label16", "TabSheet1", {48, 168, 126, 13}, labelOf(Field::Edit13)}},
    {&TForm1::Edit13, {"Edit13", "TabSheet1", {192, 168, 73, 21}, "", Look::Plain, ReadOnly, 4, "Label16"}},
    {&TForm1::Label17, {"Label17", "TabSheet1", {272, 168, 14, 13}, unitOf(Field::Edit13)}},
    {&TForm1::Label18, {"Label18", "TabSheet1", {48, 192, 132, 13}, labelOf(Field::Edit14)}},
    {&TForm1::Edit14, {"Edit14", "TabSheet1", {192, 192, 73, 21}, "", Look::Plain, ReadOnly, 5, "Label18"}},
    {&TForm1::Label19, {"Label19", "TabSheet1", {272, 192, 14, 13}, unitOf(Field::Edit14)}},
    {&TForm1::Label20, {"Label20", "TabSheet1", {48, 216, 132, 13}, labelOf(Field::Edit15)}},
    {&TForm1::Edit15, {"Edit15", "TabSheet1", {192, 216, 73, 21}, "", Look::Plain, ReadOnly, 6, "Label20"}},
    {&TForm1::Label21, {"Label21", "TabSheet1", {272, 216, 14, 13}, unitOf(Field::Edit15)}},
    {&TForm1::Label10, {"Label10", "TabSheet1", {344, 128, 109, 13}, bus::kSummaryCaption, Look::BoldUnderlined}},
    {&TForm1::Label11, {"Label11", "TabSheet1", {344, 152, 105, 13}, labelOf(Field::Edit6), Look::Bold}},
    {&TForm1::Edit6, {"Edit6", "TabSheet1", {496, 152, 49, 21}, "", Look::BoldBlue, ReadOnly, 7, "Label11"}},
    {&TForm1::Label22, {"Label22", "TabSheet1", {344, 176, 87, 13}, labelOf(Field::Edit16), Look::Bold}},
    {&TForm1::Edit16, {"Edit16", "TabSheet1", {496, 176, 73, 21}, "", Look::BoldBlue, ReadOnly, 8, "Label22"}},
    {&TForm1::Label24, {"Label24", "TabSheet1", {574, 184, 34, 13}, unitOf(Field::Edit16), Look::Bold}},
    {&TForm1::Label25, {"Label25", "TabSheet1", {576, 208, 17, 13}, unitOf(Field::Edit17), Look::Bold}},
    {&TForm1::Edit17, {"Edit17", "TabSheet1", {496, 200, 73, 21}, "", Look::BoldBlue, ReadOnly, 9, "Label23"}},
    {&TForm1::Label23, {"Label23", "TabSheet1", {344, 200, 99, 13}, labelOf(Field::Edit17), Look::Bold}},
    {&TForm1::Edit7, {"Edit7", "TabSheet2", {112, 120, 73, 21}, "", Look::Plain, ReadOnly, 0, "Label12"}},
    {&TForm1::Edit8, {"Edit8", "TabSheet2", {112, 144, 73, 21}, "", Look::Plain, ReadOnly, 1, "Label13"}},
    {&TForm1::Edit9, {"Edit9", "TabSheet2", {112, 168, 73, 21}, "", Look::Plain, ReadOnly, 2, "Label14"}},
    {&TForm1::Label12, {"Label12", "TabSheet2", {48, 120, 48, 13}, labelOf(Field::Edit7)}},
    {&TForm1::Label13, {"Label13", "TabSheet2", {48, 144, 54, 13}, labelOf(Field::Edit8)}},
    {&TForm1::Label14, {"Label14", "TabSheet2", {48, 168, 54, 13}, labelOf(Field::Edit9)}},
    {&TForm1::Edit10, {"Edit10", "TabSheet2", {456, 120, 49, 21}, "", Look::BoldBlue, ReadOnly, 3, "Label15"}},
    {&TForm1::Edit11, {"Edit11", "TabSheet2", {456, 144, 73, 21}, "", Look::BoldBlue, ReadOnly, 4, "Label30"}},
    {&TForm1::Edit12, {"Edit12", "TabSheet2", {456, 168, 73, 21}, "", Look::BoldBlue, ReadOnly, 5, "Label31"}},
    {&TForm1::Label15, {"Label15", "TabSheet2", {288, 120, 68, 13}, labelOf(Field::Edit10), Look::Bold}},
    {&TForm1::Button2, {"Button2", "TabSheet2", {272, 244, 81, 25}, "Berechnen", Look::Plain, Input, 6}},
    {&TForm1::Label26, {"Label26", "TabSheet2", {48, 32, 56, 13}, kL.label}},
    {&TForm1::Edit18, {"Edit18", "TabSheet2", {144, 30, 57, 21}, kL.defaultText, Look::Plain, Input, 7, "Label26"}},
    {&TForm1::Label27, {"Label27", "TabSheet2", {216, 32, 14, 13}, kL.unit}},
    {&TForm1::Label28, {"Label28", "TabSheet2", {48, 96, 35, 13}, labelOf(Field::Edit19)}},
    {&TForm1::Edit19, {"Edit19", "TabSheet2", {112, 96, 73, 21}, "", Look::Plain, ReadOnly, 8, "Label28"}},
    {&TForm1::Label29, {"Label29", "TabSheet2", {288, 96, 109, 13}, bus::kSummaryCaption, Look::BoldUnderlined}},
    {&TForm1::Label30, {"Label30", "TabSheet2", {288, 144, 87, 13}, labelOf(Field::Edit11), Look::Bold}},
    {&TForm1::Label31, {"Label31", "TabSheet2", {288, 168, 114, 13}, labelOf(Field::Edit12), Look::Bold}},
    {&TForm1::Label32, {"Label32", "TabSheet2", {512, 120, 17, 13}, unitOf(Field::Edit10), Look::Bold}},
    {&TForm1::Label33, {"Label33", "TabSheet2", {536, 146, 34, 13}, unitOf(Field::Edit11), Look::Bold}},
};
// clang-format on

// Writes each result into its field, the window's control of the name the page gives it, as
// the computation hands it over.
class FieldSink final : public bus::ResultSink {
public:
    // The form is held by reference; each sink is a local of one Compute call, so the form
    // outlives it.
    explicit FieldSink(TForm1 &form) : m_form(form) {}

    void write(Field field, std::string_view text) override
    {
        // The name comes from the same bus entry that labelOf and unitOf read, so it must equal an
        // objectName set in kLayout.
        const std::string_view name = bus::resultField(field).name;
        // findChild searches all descendants by default, so fields on either tab sheet are found
        // even though they are not direct children of the form. The length is passed explicitly
        // because a string_view need not end in a null character.
        auto *edit = m_form.findChild<platform::TEdit *>(
            QLatin1StringView(name.data(), qsizetype(name.size())));
        // The text is set the moment the computation delivers it, so if the computation fails
        // later, the results already written stay in their fields.
        edit->SetText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }

private:
    TForm1 &m_form;
};

// The three texts a button reads, each once, kept while its computation runs.
struct Texts {
    std::string resistance;
    std::string capacitance;
    std::string third;

    // Each field is read exactly once, here, as UTF-8 through toStdString, so the missing check
    // and the computation see the same texts.
    Texts(const platform::TEdit &r, const platform::TEdit &c, const platform::TEdit &third_)
        : resistance(r.Text().toStdString()), capacitance(c.Text().toStdString()),
          third(third_.Text().toStdString())
    {
    }
    bus::Inputs inputs() const { return {resistance, capacitance, third}; }
};

// The missing-input check of both buttons: true, after the message dialog, where a text is
// empty.
bool reportMissing(const Texts &texts)
{
    // With no empty text, this returns false and shows nothing, letting the caller go on to
    // compute.
    if (!bus::isMissing(texts.inputs()))
        return false;
    // The message text is a string_view from bus, so it is converted with an explicit length
    // rather than relying on a terminating null.
    platform::ShowMessage(QString::fromUtf8(bus::kMissingParameters.data(),
                                            qsizetype(bus::kMissingParameters.size())));
    return true;
}

} // namespace

TForm1::TForm1()
{
    SetCaption(QStringLiteral("M-Bus Netzwerkberrechnung"));
    // The height covers the page control in kLayout, which starts at y 75 and is 340 high: 75 +
    // 340 = 415. The width matches its 646.
    SetClientSize(646, 415);
    // Every control pointer is still nullptr until buildForm fills it from kLayout, so this must
    // come before setCurrentWidget and the connects below.
    platform::buildForm<TForm1>(*this, kLayout);
    // The window opens on the cable-length page.
    PageControl1->setCurrentWidget(TabSheet1);
    // A failure is shown before it leaves the slot: no exception may unwind through Qt.
    connect(Button1, &platform::TButton::clicked, this,
            platform::Guarded(this, &TForm1::Button1Click));
    // Button2 gets the same guard, so a failure in the meter-count computation is also shown
    // inside the slot.
    connect(Button2, &platform::TButton::clicked, this,
            platform::Guarded(this, &TForm1::Button2Click));
}

void TForm1::Button1Click()
{
    // Edit3 is the third input here. The Texts stays alive for the whole handler, through
    // ComputeCableLength.
    const Texts texts(*Edit1, *Edit2, *Edit3);
    // When a text is empty, reportMissing has already shown the message and no result field is
    // touched.
    if (!reportMissing(texts))
        ComputeCableLength(texts.inputs());
}

void TForm1::Button2Click()
{
    // Edit18, the count page's input, replaces Edit3 as the third text.
    const Texts texts(*Edit1, *Edit2, *Edit18);
    if (!reportMissing(texts))
        ComputeMeterCount(texts.inputs());
}

void TForm1::ComputeCableLength(const bus::Inputs &inputs)
{
    // A fresh sink for each call, bound to this window. It writes into whichever result fields the
    // computation reports.
    FieldSink sink(*this);
    // DecimalSeparator is fetched on every click, so the texts are parsed with the application's
    // current separator, for example ',' in "0,5".
    bus::cableLength(inputs, platform::DecimalSeparator(), sink);
}

void TForm1::ComputeMeterCount(const bus::Inputs &inputs)
{
    FieldSink sink(*this);
    // Same path as the cable length, with bus::meterCount writing the count page's results.
    bus::meterCount(inputs, platform::DecimalSeparator(), sink);
}

} // namespace ui
