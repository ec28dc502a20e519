// The main window through its real widgets: layout, tab order, every case of the shared table
// typed in and clicked, the missing-input dialog and the error box with the fields they leave.

#include <climits>
#include <memory>

#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include "bus/pages.h"
#include "platform/application.h"
#include "tests/data/computation_cases.h"
#include "tests/support/box_watcher.h"
#include "ui/unit1.h"

using testing_support::BoxWatcher;
using testing_support::CloseBy;
using testing_support::ComputationCase;
using testing_support::Failure;

namespace {

// The title of the test program: its file name, the first character kept as it is.
const QString kTitle = QStringLiteral("unit1_test");
// The text of the missing-input dialog; missingInput compares both the box's text and the text it
// shows with it, unchanged, and computation expects a Missing case's message without the period
// that other failures get.
const QString kMissing = QStringLiteral("Manque paramètres");
const QString kZeroDivide = QStringLiteral("Division par zéro en virgule flottante.");
const QString kOverflow = QStringLiteral("Débordement en virgule flottante.");

// The values are bit flags: bit 0 bold, bit 1 underlined, bit 2 blue. Bold is tested with "&
// Bold", so both BoldUnderlined (3) and BoldBlue (5) count as bold; underline and blue are tested
// by equality with their own value.
enum Look { Plain = 0, Bold = 1, BoldUnderlined = 3, BoldBlue = 5 };

// The window's controls as the layout describes them: parent, place, size, text, look,
// read-only.
struct Expected {
    // The objectName the control is found by, searched through the whole form.
    const char *name;
    // The objectName of the widget directly above the control; an empty string stands for the form
    // itself.
    const char *parent;
    // Compared with geometry(), so it is relative to the parent: a tab sheet's controls are
    // measured from the sheet, not the window.
    QRect place;
    // Checked as Text() for edits, labels and buttons; empty for the page control, whose text is
    // not checked.
    const char *text;
    int look;
    // Checked only for edits; labels and buttons ignore it.
    bool readOnly;
};

// Every named control except the two tab sheets; everyControlIsInTheLayout adds those two and
// requires the form to hold exactly these names, so a control added to the window needs a row
// here.
const Expected kControls[] = {
    {"Label1", "", {24, 16, 78, 13}, "Kabelwiderstand", Plain, false},
    {"Edit1", "", {168, 16, 73, 21}, "75", Plain, false},
    {"Label2", "", {248, 16, 41, 13}, "Ohm/km", Plain, false},
    {"Label3", "", {24, 40, 70, 13}, "Kabelkapazität", Plain, false},
    {"Edit2", "", {168, 40, 73, 21}, "50", Plain, false},
    {"Label4", "", {248, 40, 31, 13}, "nF/km", Plain, false},
    {"PageControl1", "", {0, 75, 646, 340}, "", Plain, false},
    {"Label5", "TabSheet1", {48, 32, 86, 13}, "Anzahl der Zähler:", Plain, false},
    {"Edit3", "TabSheet1", {192, 32, 73, 21}, "50", Plain, false},
    {"Label8", "TabSheet1", {48, 96, 82, 13}, "Gesamtkapazität:", Plain, false},
    {"Edit5", "TabSheet1", {192, 96, 73, 21}, "", Plain, true},
    {"Label9", "TabSheet1", {272, 96, 12, 13}, "nF", Plain, false},
    {"Label6", "TabSheet1", {48, 144, 82, 13}, "Max. Kabellänge:", Plain, false},
    {"Edit4", "TabSheet1", {192, 144, 73, 21}, "", Plain, true},
    {"Label7", "TabSheet1", {272, 144, 14, 13}, "km", Plain, false},
    {"Label16", "TabSheet1", {48, 168, 126, 13}, "Länge bei 300 Bits/s max.:", Plain, false},
    {"Edit13", "TabSheet1", {192, 168, 73, 21}, "", Plain, true},
    {"Label17", "TabSheet1", {272, 168, 14, 13}, "km", Plain, false},
    {"Label18", "TabSheet1", {48, 192, 132, 13}, "Länge bei 2400 Bits/s max.:", Plain, false},
    {"Edit14", "TabSheet1", {192, 192, 73, 21}, "", Plain, true},
    {"Label19", "TabSheet1", {272, 192, 14, 13}, "km", Plain, false},
    {"Label20", "TabSheet1", {48, 216, 132, 13}, "Länge bei 9600 Bits/s max.:", Plain, false},
    {"Edit15", "TabSheet1", {192, 216, 73, 21}, "", Plain, true},
    {"Label21", "TabSheet1", {272, 216, 14, 13}, "km", Plain, false},
    {"Label10", "TabSheet1", {344, 128, 109, 13}, "Zusammenfassung:", BoldUnderlined, false},
    {"Label11", "TabSheet1", {344, 152, 105, 13}, "Anzahl der Zähler:", Bold, false},
    {"Edit6", "TabSheet1", {496, 152, 49, 21}, "", BoldBlue, true},
    {"Label22", "TabSheet1", {344, 176, 87, 13}, "Max. Baudrate:", Bold, false},
    {"Edit16", "TabSheet1", {496, 176, 73, 21}, "", BoldBlue, true},
    {"Label24", "TabSheet1", {574, 184, 34, 13}, "Bits/s", Bold, false},
    {"Label23", "TabSheet1", {344, 200, 99, 13}, "Max. Kabellänge:", Bold, false},
    {"Edit17", "TabSheet1", {496, 200, 73, 21}, "", BoldBlue, true},
    {"Label25", "TabSheet1", {576, 208, 17, 13}, "km", Bold, false},
    {"Button1", "TabSheet1", {256, 252, 89, 25}, "Berechnen", Plain, false},
    {"Label26", "TabSheet2", {48, 32, 56, 13}, "Kabellänge:", Plain, false},
    {"Edit18", "TabSheet2", {144, 30, 57, 21}, "2", Plain, false},
    {"Label27", "TabSheet2", {216, 32, 14, 13}, "km", Plain, false},
    {"Label28", "TabSheet2", {48, 96, 35, 13}, "Anzahl:", Plain, false},
    {"Edit19", "TabSheet2", {112, 96, 73, 21}, "", Plain, true},
    {"Label12", "TabSheet2", {48, 120, 48, 13}, "300 Bits/s", Plain, false},
    {"Edit7", "TabSheet2", {112, 120, 73, 21}, "", Plain, true},
    {"Label13", "TabSheet2", {48, 144, 54, 13}, "2400 Bits/s", Plain, false},
    {"Edit8", "TabSheet2", {112, 144, 73, 21}, "", Plain, true},
    {"Label14", "TabSheet2", {48, 168, 54, 13}, "9600 Bits/s", Plain, false},
    {"Edit9", "TabSheet2", {112, 168, 73, 21}, "", Plain, true},
    {"Label29", "TabSheet2", {288, 96, 109, 13}, "Zusammenfassung:", BoldUnderlined, false},
    {"Label15", "TabSheet2", {288, 120, 68, 13}, "Kabellänge:", Bold, false},
    {"Edit10", "TabSheet2", {456, 120, 49, 21}, "", BoldBlue, true},
    {"Label32", "TabSheet2", {512, 120, 17, 13}, "km", Bold, false},
    {"Label30", "TabSheet2", {288, 144, 87, 13}, "Max. Baudrate:", Bold, false},
    {"Edit11", "TabSheet2", {456, 144, 73, 21}, "", BoldBlue, true},
    {"Label33", "TabSheet2", {536, 146, 34, 13}, "Bits/s", Bold, false},
    {"Label31", "TabSheet2", {288, 168, 114, 13}, "Max. Anzahl Zähler:", Bold, false},
    {"Edit12", "TabSheet2", {456, 168, 73, 21}, "", BoldBlue, true},
    {"Button2", "TabSheet2", {272, 244, 81, 25}, "Berechnen", Plain, false},
};

} // namespace

// Each test function, and each data row, gets a new window from init and loses it in cleanup, so
// every test starts from the default inputs and empty results.
class Unit1Test : public QObject {
    Q_OBJECT

private slots:
    // The wait for an active window matters: the key clicks of type() and tabOrder go to the
    // focused widget, which needs the window active.
    void init();
    // Deleting the form here keeps one test's typed text, results or open box out of the next.
    void cleanup();

    void window();
    void controls();
    void everyControlIsInTheLayout();
    void labelsFitTheirPlaces();
    void accessibleNames_data();
    void accessibleNames();
    void tabOrder_data();
    void tabOrder();
    void enterAndEscapeStartNothing();
    void readOnlyFieldsAreFocusableAndCopyable();
    void fieldsHaveNoLengthLimit();

    void computation_data();
    void computation();
    void missingInput_data();
    void missingInput();
    void windowIsUsableAfterAFailure();
    void markupInAFieldIsShownAsTyped();
    void separatorFollowsALocaleChange();

private:
    // findChild searches recursively, so this finds fields on both tab sheets as well as on the
    // form; it gives null for an unknown name or a control that is not a TEdit.
    platform::TEdit *edit(const char *name) const
    {
        return m_form->findChild<platform::TEdit *>(QString::fromLatin1(name));
    }
    // Clears the field by selecting all and pressing Delete before typing, then checks the field
    // holds exactly the text, so an empty text leaves it empty.
    void type(const char *name, const QString &text) const;
    // The page is made current first, since each button sits on its own tab sheet and would not be
    // shown for the click otherwise.
    void click(int page) const;
    // The texts of a page's result fields, in the order the computation writes them.
    QStringList texts(const bus::PageDescription &page) const;
    // Both pages' results.
    QStringList allTexts() const { return texts(bus::kLengthPage) + texts(bus::kCountPage); }

    // Owned here so that cleanup can destroy the window between tests.
    std::unique_ptr<ui::TForm1> m_form;
};

void Unit1Test::init()
{
    m_form = std::make_unique<ui::TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void Unit1Test::cleanup()
{
    m_form.reset();
}

void Unit1Test::type(const char *name, const QString &text) const
{
    platform::TEdit *field = edit(name);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QCOMPARE(field->Text(), text);
}

void Unit1Test::click(int page) const
{
    m_form->PageControl1->setCurrentIndex(page);
    QTest::mouseClick(page == 0 ? m_form->Button1 : m_form->Button2, Qt::LeftButton);
}

// The name is copied into a std::string so that edit() gets a terminated C string; the list has
// one entry per result field, empty where the field is.
QStringList Unit1Test::texts(const bus::PageDescription &page) const
{
    QStringList result;
    for (const bus::ResultField &field : page.results)
        result << edit(std::string(field.name).c_str())->Text();
    return result;
}

// Minimum, maximum and actual size are all 646x415, so the window cannot be resized; the frame's
// centre must equal the screen's centre, as QRect::center rounds it.
void Unit1Test::window()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("M-Bus Netzwerkberrechnung"));
    QCOMPARE(m_form->size(), QSize(646, 415));
    QCOMPARE(m_form->minimumSize(), QSize(646, 415));
    QCOMPARE(m_form->maximumSize(), QSize(646, 415));
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(m_form->PageControl1->currentWidget(), m_form->TabSheet1);
    QCOMPARE(m_form->PageControl1->tabText(0), QStringLiteral("Berechnung der Länge"));
    QCOMPARE(m_form->PageControl1->tabText(1), QStringLiteral("Berechnung der Zähleranzahl"));
    // The window is painted in the button colour rather than the usual window colour.
    QCOMPARE(m_form->palette().color(QPalette::Window), m_form->palette().color(QPalette::Button));
    QCOMPARE(m_form->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(m_form->font().pixelSize(), 11);
    // Wine's look-alike from fonts-wine, not a fallback.
    QCOMPARE(QFontInfo(m_form->font()).family(), QStringLiteral("MS Sans Serif"));
    QVERIFY(!m_form->font().bold());

    const QRect screen = m_form->screen()->geometry();
    QCOMPARE(m_form->frameGeometry().center(), screen.center());
}

// One pass over kControls checks placement, font and text together; the kind-specific checks pick
// the first cast that fits, so a control of another class gets only the common ones.
void Unit1Test::controls()
{
    for (const Expected &c : kControls) {
        const QString name = QString::fromLatin1(c.name);
        QWidget *control = m_form->findChild<QWidget *>(name);
        QVERIFY2(control != nullptr, c.name);
        const QString parent = QString::fromLatin1(c.parent);
        // Empty parent in the table means a direct child of the form, compared by objectName.
        QCOMPARE(control->parentWidget()->objectName(),
                 parent.isEmpty() ? m_form->objectName() : parent);
        QCOMPARE(control->geometry(), c.place);

        const QFont font = control->font();
        QVERIFY2(font.bold() == bool(c.look & Bold), c.name);
        QVERIFY2(font.underline() == (c.look == BoldUnderlined), c.name);
        // Every control must resolve to the same real font family as the form, so no control falls
        // back to another font.
        QCOMPARE(QFontInfo(font).family(), QFontInfo(m_form->font()).family());

        const QString text = QString::fromUtf8(c.text);
        if (auto *field = qobject_cast<platform::TEdit *>(control)) {
            QCOMPARE(field->Text(), text);
            QVERIFY2(field->isReadOnly() == c.readOnly, c.name);
            // Only BoldBlue fields are pure blue; all others must keep the form's text colour.
            const QColor expected =
                c.look == BoldBlue ? QColor(0, 0, 255) : m_form->palette().color(QPalette::Text);
            QCOMPARE(field->palette().color(QPalette::Text), expected);
        } else if (auto *label = qobject_cast<platform::TLabel *>(control)) {
            QCOMPARE(label->Text(), text);
        } else if (auto *button = qobject_cast<platform::TButton *>(control)) {
            QCOMPARE(button->Text(), text);
            // Neither button is a default button, so Enter in a field clicks nothing;
            // enterAndEscapeStartNothing relies on this.
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
    }
    // The members are the controls of those names.
    QCOMPARE(m_form->Edit1, edit("Edit1"));
    QCOMPARE(m_form->Edit19, edit("Edit19"));
    QCOMPARE(m_form->Label33, m_form->findChild<platform::TLabel *>("Label33"));
    // A tab sheet's parent is a widget inside the page control, not the page control itself, hence
    // the two steps up.
    QCOMPARE(m_form->TabSheet2->parentWidget()->parentWidget(), m_form->PageControl1);
}

// Only names of these prefixes followed by digits are collected; both lists are sorted, so order
// is ignored, and a duplicated name shows up twice and fails the comparison.
void Unit1Test::everyControlIsInTheLayout()
{
    QStringList named;
    for (const QWidget *w : m_form->findChildren<QWidget *>())
        if (QRegularExpression("^(Edit|Label|Button|PageControl|TabSheet)[0-9]+$")
                .match(w->objectName())
                .hasMatch())
            named << w->objectName();
    QStringList expected{"TabSheet1", "TabSheet2"};
    for (const Expected &c : kControls)
        expected << QString::fromLatin1(c.name);
    named.sort();
    expected.sort();
    QCOMPARE(named, expected);
}

// For each label: text width and line height must fit its own box, and it must not overlap any
// line edit that is a direct child of the same parent, e.g. Label1 (24..102) and Edit1 (168..241)
// on the form.
void Unit1Test::labelsFitTheirPlaces()
{
    for (const auto *label : m_form->findChildren<platform::TLabel *>()) {
        const QFontMetrics metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(label->Text()) <= label->width(),
                 qPrintable(label->objectName()));
        QVERIFY2(metrics.height() <= label->height(), qPrintable(label->objectName()));
        for (const auto *field : label->parentWidget()->findChildren<QLineEdit *>(
                 QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(!label->geometry().intersects(field->geometry()),
                     qPrintable(label->objectName() + " overlaps " + field->objectName()));
    }
}

// Each field's accessible name is the text of its label, colon included, so names repeat: Edit3
// and Edit6 are both "Anzahl der Zähler:".
void Unit1Test::accessibleNames_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    const std::pair<const char *, const char *> rows[] = {
        {"Edit1", "Kabelwiderstand"},
        {"Edit2", "Kabelkapazität"},
        {"Edit3", "Anzahl der Zähler:"},
        {"Edit4", "Max. Kabellänge:"},
        {"Edit5", "Gesamtkapazität:"},
        {"Edit13", "Länge bei 300 Bits/s max.:"},
        {"Edit14", "Länge bei 2400 Bits/s max.:"},
        {"Edit15", "Länge bei 9600 Bits/s max.:"},
        {"Edit6", "Anzahl der Zähler:"},
        {"Edit16", "Max. Baudrate:"},
        {"Edit17", "Max. Kabellänge:"},
        {"Edit18", "Kabellänge:"},
        {"Edit19", "Anzahl:"},
        {"Edit7", "300 Bits/s"},
        {"Edit8", "2400 Bits/s"},
        {"Edit9", "9600 Bits/s"},
        {"Edit10", "Kabellänge:"},
        {"Edit11", "Max. Baudrate:"},
        {"Edit12", "Max. Anzahl Zähler:"},
    };
    for (const auto &[field, name] : rows)
        QTest::newRow(field) << QString::fromLatin1(field) << QString::fromUtf8(name);
}

void Unit1Test::accessibleNames()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    QCOMPARE(m_form->findChild<QWidget *>(field)->accessibleName(), name);
}

// Each list starts at Edit1, where focus is set, and ends at Edit1 again, so a row passes only if
// Tab comes back round to the start; the page control counts as one stop between the shared inputs
// and the page's fields.
void Unit1Test::tabOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("stops");
    const QStringList shared{"Edit1", "Edit2", "PageControl1"};
    QTest::newRow("first page") << 0 << shared + QStringList{"Edit3",  "Edit4",  "Button1", "Edit5",
                                                             "Edit13", "Edit14", "Edit15",  "Edit6",
                                                             "Edit16", "Edit17", "Edit1"};
    // The length input comes after the button.
    QTest::newRow("second page") << 1
                                 << shared + QStringList{"Edit7",  "Edit8",  "Edit9",   "Edit10",
                                                         "Edit11", "Edit12", "Button2", "Edit18",
                                                         "Edit19", "Edit1"};
}

// One Tab is pressed per stop, recording the focused widget before each press; the last press
// leaves focus past the final stop, which is not checked.
void Unit1Test::tabOrder()
{
    QFETCH(int, page);
    QFETCH(QStringList, stops);
    m_form->PageControl1->setCurrentIndex(page);
    m_form->Edit1->setFocus();
    QStringList visited;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        // The tabs of the page control are one stop: its tab bar.
        if (qobject_cast<QTabBar *>(focus) != nullptr)
            focus = focus->parentWidget();
        visited << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(visited, stops);
}

// Return, Enter and Escape are pressed in an emptied input on the form and in one on the first
// page; an empty input makes any run stop with the missing-input dialog, so no box and eight
// still-empty length results show that no key started a run.
void Unit1Test::enterAndEscapeStartNothing()
{
    BoxWatcher box;
    for (const char *name : {"Edit1", "Edit3"}) {
        type(name, "");
        QTest::keyClick(edit(name), Qt::Key_Return);
        QTest::keyClick(edit(name), Qt::Key_Enter);
        QTest::keyClick(edit(name), Qt::Key_Escape);
    }
    // Gives queued events time to run, so a box opened late would still be seen.
    QTest::qWait(50);
    QVERIFY(!box.seen); // an empty input would have shown the missing-input dialog
    QVERIFY(m_form->isVisible());
    QCOMPARE(texts(bus::kLengthPage), QStringList(8, QString()));
}

// After the default run on the first page Edit4 holds "2,844"; it can be focused, selected and
// copied with Ctrl+C, but the typed "9" is refused because it is read-only.
void Unit1Test::readOnlyFieldsAreFocusableAndCopyable()
{
    click(0);
    platform::TEdit *field = m_form->Edit4;
    QVERIFY(field->isReadOnly());
    QVERIFY(field->focusPolicy() & Qt::TabFocus);
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);
    field->selectAll();
    QCOMPARE(field->selectedText(), QStringLiteral("2,844"));
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2,844"));
    QTest::keyClicks(field, "9");
    QCOMPARE(field->Text(), QStringLiteral("2,844"));
}

// QLineEdit's own default limit is 32767 characters, so every field is checked for INT_MAX, and a
// 100000-character text must come back whole.
void Unit1Test::fieldsHaveNoLengthLimit()
{
    for (const auto *field : m_form->findChildren<platform::TEdit *>())
        QCOMPARE(field->maxLength(), INT_MAX);
    const QString longText(100000, QLatin1Char('7'));
    m_form->Edit1->SetText(longText);
    QCOMPARE(m_form->Edit1->Text(), longText);
}

// Rows carry only the index into computationCases, and computation looks the case up again; the
// tag is the page's name and the case's name.
void Unit1Test::computation_data()
{
    QTest::addColumn<int>("index");
    const auto cases = testing_support::computationCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string tag =
            std::string(bus::describe(cases[i].page).name) + ": " + cases[i].name;
        QTest::newRow(tag.c_str()) << int(i);
    }
}

// Each case typed into the fields and clicked: the fields it writes, the box it shows, and the
// fields it leaves as the run before left them. A case of the window's defaults is clicked on
// the fresh window, with nothing typed.
void Unit1Test::computation()
{
    QFETCH(int, index);
    const ComputationCase &c = testing_support::computationCases()[std::size_t(index)];
    const bus::PageDescription &page = testing_support::pageOf(c);
    const bus::PageDescription &other =
        &page == &bus::kLengthPage ? bus::kCountPage : bus::kLengthPage;
    const int pageIndex = &page == &bus::kLengthPage ? 0 : 1;
    const std::string third(page.inputs[2].name);

    // One empty text per result field: what a default case, run on the fresh window, expects in
    // the fields it does not write.
    QStringList before(int(page.results.size()));
    if (!testing_support::usesTheDefaults(c)) {
        // A run that fills every field first, so that one sees which a failure leaves.
        type(third.c_str(), QStringLiteral("1"));
        click(pageIndex);
        before = texts(page);
        type("Edit1", QString::fromUtf8(c.inputs[0]));
        type("Edit2", QString::fromUtf8(c.inputs[1]));
        type(third.c_str(), QString::fromUtf8(c.inputs[2]));
    }
    BoxWatcher box;
    click(pageIndex);

    QStringList expected;
    for (const std::string &text : c.texts)
        expected << QString::fromStdString(text);
    // The case's texts cover the fields it writes and the rest comes from the earlier run: a case
    // writing 2 of the 8 length fields expects its 2 texts followed by before[2] to before[7].
    expected += before.mid(expected.size());
    QCOMPARE(texts(page), expected);
    // The other page is never clicked in this test, so all of its fields stay empty.
    QCOMPARE(texts(other), QStringList(int(other.results.size())));
    if (c.failure == Failure::None) {
        QVERIFY(!box.seen);
        return;
    }
    QVERIFY(box.seen);
    const QString message =
        QString::fromStdString(c.failure == Failure::Missing ? c.message : c.message + '.');
    QCOMPARE(box.caption, kTitle);
    QCOMPARE(box.text, message);
    QCOMPARE(box.shownText, message);
    // The missing-input box shows no icon, every other failure the stop icon.
    QCOMPARE(box.icon, c.failure == Failure::Missing ? platform::MessageBox::Icon::None
                                                     : platform::MessageBox::Icon::Stop);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.modal);
}

// The close method is passed as an int and converted back to CloseBy in missingInput.
void Unit1Test::missingInput_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("closeBy");
    QTest::newRow("R empty, first page, Enter") << 0 << "Edit1" << int(CloseBy::Enter);
    QTest::newRow("C empty, first page, Escape") << 0 << "Edit2" << int(CloseBy::Escape);
    QTest::newRow("N empty, close box") << 0 << "Edit3" << int(CloseBy::CloseBox);
    QTest::newRow("R empty, second page, Escape") << 1 << "Edit1" << int(CloseBy::Escape);
    QTest::newRow("C empty, second page, close box") << 1 << "Edit2" << int(CloseBy::CloseBox);
    QTest::newRow("L empty, Enter") << 1 << "Edit18" << int(CloseBy::Enter);
}

// A full run first fills the page's results; after one input is emptied and the button clicked,
// the box must appear, be closed the given way, be centred on the screen and leave every result of
// both pages as it was.
void Unit1Test::missingInput()
{
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(int, closeBy);
    click(page); // results to see that the dialog changes none of them
    const QStringList before = allTexts();
    type(field.toLatin1().constData(), QString());

    BoxWatcher box{CloseBy(closeBy)};
    click(page);
    QVERIFY(box.seen);
    QVERIFY(box.closed);
    QCOMPARE(box.caption, kTitle);
    QCOMPARE(box.text, kMissing);
    QCOMPARE(box.shownText, kMissing);
    QCOMPARE(box.icon, platform::MessageBox::Icon::None);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.okIsDefault);
    QVERIFY(box.modal);
    QCOMPARE(box.frame.center(), box.screen.center());
    QCOMPARE(allTexts(), before);
}

// A capacitance of "0" makes the first page stop with a box; after the box is closed with Escape
// no mouse grab or modal widget may remain and the form must become active again, which
// QTRY_COMPARE waits for.
void Unit1Test::windowIsUsableAfterAFailure()
{
    type("Edit2", "0");
    BoxWatcher box(CloseBy::Escape);
    click(0);
    QVERIFY(box.seen);
    QVERIFY(box.mouseGrabber == nullptr);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
    QVERIFY(m_form->isEnabled());

    // With the default capacitance restored, both pages must run without a box and give their
    // usual results.
    type("Edit2", "50");
    BoxWatcher none;
    click(0);
    QVERIFY(!none.seen);
    QCOMPARE(texts(bus::kLengthPage),
             (QStringList{"2,844", "192,2", "19", "5", "1", "50", "2400", "2,844"}));
    click(1);
    QCOMPARE(texts(bus::kCountPage), (QStringList{"71", "900", "200", "0", "2", "2400", "71"}));
}

// Each text contains markup; the box's text and the text it shows must both hold it literally,
// inside the parse-error message.
void Unit1Test::markupInAFieldIsShownAsTyped()
{
    for (const char *markup : {"<b>75</b>", "<img src=\"x.png\">", "&amp;<br>"}) {
        type("Edit1", QString::fromLatin1(markup));
        BoxWatcher box;
        click(0);
        QVERIFY(box.seen);
        const QString expected =
            QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte.")
                .arg(QString::fromLatin1(markup));
        QCOMPARE(box.text, expected);
        QCOMPARE(box.shownText, expected);
    }
}

// LC_ALL is switched to C and a LocaleChange event sent, which must make the decimal separator
// "."; "0.5" is then read and the results written with ".".
void Unit1Test::separatorFollowsALocaleChange()
{
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(platform::Application->DecimalSeparator(), '.');
    type("Edit18", "0.5");
    click(1);
    QCOMPARE(texts(bus::kCountPage),
             (QStringList{"284", "975", "275", "75", "0.5", "2400", "275"}));

    // The locale is restored so that the following tests see "," again; "2,1" then gives
    // 2,09999990463257, the digits of 2.1 rounded to single precision (2.0999999046...) written to
    // 15 significant digits.
    qputenv("LC_ALL", saved);
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(platform::Application->DecimalSeparator(), ',');
    type("Edit18", "2,1");
    click(1);
    QCOMPARE(m_form->Edit10->Text(), QStringLiteral("2,09999990463257"));
}

int main(int argc, char *argv[])
{
    // The tables are written with "," as the decimal separator.
    qputenv("LC_ALL", "de_DE.UTF-8");
    // The application object must exist before any widget is made, so it is created before qExec
    // runs the tests.
    platform::TApplication application(argc, argv);
    Unit1Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "unit1_test.moc"
