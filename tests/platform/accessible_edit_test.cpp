// TEdit as assistive technology reads it, through the interface the application object
// installs: the pieces of text at, before and after every offset (and none that never
// returns), the attribute run, the caret and the selection, the editing calls, the character
// extents, and the name, role and states that Qt gives a plain line edit.

#include <memory>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include "platform/application.h"
#include "platform/controls.h"

namespace {

using Boundary = QAccessible::TextBoundaryType;

// One answer of the text interface: the text and its range.
struct Answer {
    // The piece's text and its range, read from the out-parameters of the text interface.
    QString text;
    int start = 0;
    int end = 0;

    // The defaulted comparison checks text, start and end together, so a QCOMPARE of two Answers
    // fails if any one of them differs.
    bool operator==(const Answer &) const = default;
};

// Picks which of the three text-interface queries ask() makes.
enum class Where { Before, At, After };

// Routes to textBefore/At/AfterOffset and lets each write the range straight into the Answer; a
// range the interface leaves unwritten stays (0, 0).
Answer ask(QAccessibleTextInterface *text, Where where, int offset, Boundary boundary)
{
    Answer a;
    switch (where) {
    case Where::Before:
        a.text = text->textBeforeOffset(offset, boundary, &a.start, &a.end);
        break;
    case Where::At:
        a.text = text->textAtOffset(offset, boundary, &a.start, &a.end);
        break;
    case Where::After:
        a.text = text->textAfterOffset(offset, boundary, &a.start, &a.end);
        break;
    }
    return a;
}

// 1,000 characters: words, numbers with a decimal comma, sentences.
QString longText()
{
    // Builds exactly 1,000 characters by repeating a 16-character chunk: 62 copies give 992, so a
    // 63rd is added (1,008) and left(1000) cuts it to "Kabel 19", leaving the text without a
    // closing period.
    QString text;
    while (text.size() < 1000)
        text += QStringLiteral("Kabel 192,2 nF. ");
    return text.left(1000);
}

// QTest finds this overload for Answer and prints both sides of a failed QCOMPARE as "text"
// (start, end); the returned buffer is handed to QTest.
char *toString(const Answer &a)
{
    return QTest::toString(QStringLiteral("\"%1\" (%2, %3)").arg(a.text).arg(a.start).arg(a.end));
}

} // namespace

// Registering Answer and Where lets them be data columns, passed through addColumn, newRow and
// QFETCH.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Where)

class AccessibleEditTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs init before each test function and each of its data rows, and cleanup after, so
    // every row starts with a fresh form and edit.
    void init();
    void cleanup();

    void pieces_data();
    void pieces();
    void everyOffsetIsAnswered_data();
    void everyOffsetIsAnswered();
    void nameRoleAndStatesAreQtsOwn_data();
    void nameRoleAndStatesAreQtsOwn();
    void oneAttributeRunHoldsTheText();
    void caretAndSelection();
    void editingAnInput_data();
    void editingAnInput();
    void aReadOnlyFieldIgnoresEditing();
    void characterExtentsMatchTheDrawnText_data();
    void characterExtentsMatchTheDrawnText();

private:
    // Gives nullptr when the widget has no accessible interface or that interface has no text
    // part; init checks this before any test runs.
    QAccessibleTextInterface *textOf(QWidget *widget) const
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible != nullptr ? accessible->textInterface() : nullptr;
    }
    QAccessibleTextInterface *text() const { return textOf(m_edit); }

    // The form owns the edit as its Qt child, so resetting m_form also deletes the edit; m_edit
    // only points at it.
    std::unique_ptr<platform::TForm> m_form;
    platform::TEdit *m_edit = nullptr;
};

void AccessibleEditTest::init()
{
    m_form = std::make_unique<platform::TForm>();
    m_form->SetClientSize(300, 100);
    m_edit = new platform::TEdit(m_form.get());
    // The field is narrow enough that the 17-character number does not fit, which is what the
    // scrolled rows of the extents test rely on.
    m_edit->setGeometry(10, 10, 73, 21);
    m_form->show();
    // The form must be exposed before character rectangles, hit tests and focus states are real; a
    // failure here ends the test function at once.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(text() != nullptr);
}

void AccessibleEditTest::cleanup()
{
    m_form.reset();
}

void AccessibleEditTest::pieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Boundary>("boundary");
    QTest::addColumn<Where>("where");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Answer>("expected");

    // 24 characters: the first sentence runs 0–16 with its trailing space, the second, "Kabel 19",
    // runs 16–24 with no period.
    const QString sentences = QStringLiteral("Kabel 192,2 nF. Kabel 19");
    const auto row = [](const char *name, const QString &text, Boundary boundary, Where where,
                        int offset, Answer expected) {
        QTest::newRow(name) << text << boundary << where << offset << expected;
    };
    // Past the last character, where Qt's own interface never returned.
    row("word at the end", "75", QAccessible::WordBoundary, Where::At, 2, {"75", 0, 2});
    row("sentence at the end", "75", QAccessible::SentenceBoundary, Where::At, 2, {"75", 0, 2});
    row("word after the end", "75", QAccessible::WordBoundary, Where::After, 2, {"", 2, 2});
    row("sentence before the end", sentences, QAccessible::SentenceBoundary, Where::Before, 24,
        {"Kabel 192,2 nF. ", 0, 16});
    // At the end there is no character, so CharBoundary answers empty at (2, 2), while the
    // character before it is "5" (1, 2).
    row("no character at the end", "75", QAccessible::CharBoundary, Where::At, 2, {"", 2, 2});
    row("the last character before the end", "75", QAccessible::CharBoundary, Where::Before, 2,
        {"5", 1, 2});
    row("line at the end", "75", QAccessible::LineBoundary, Where::At, 2, {"75", 0, 2});
    row("paragraph at the end", "192,2", QAccessible::ParagraphBoundary, Where::At, 5,
        {"192,2", 0, 5});
    // Outside the text and in an empty one.
    row("below 0", "75", QAccessible::WordBoundary, Where::At, -1, {"", -1, -1});
    row("above the length", "75", QAccessible::CharBoundary, Where::Before, 3, {"", -1, -1});
    row("empty text, word", "", QAccessible::WordBoundary, Where::At, 0, {"", 0, 0});
    row("empty text, line", "", QAccessible::LineBoundary, Where::Before, 0, {"", 0, 0});
    row("empty text, offset 1", "", QAccessible::CharBoundary, Where::At, 1, {"", -1, -1});
    // At offset 0 there is nothing before, yet the answer is (0, 0), not the out-of-range (-1,
    // -1).
    row("nothing before the first", "75", QAccessible::CharBoundary, Where::Before, 0, {"", 0, 0});
    // Words carry the spaces and punctuation after them; a decimal comma stays inside.
    row("a number with a comma is one word", "192,2", QAccessible::WordBoundary, Where::At, 3,
        {"192,2", 0, 5});
    row("word at its space", sentences, QAccessible::WordBoundary, Where::At, 5, {"Kabel ", 0, 6});
    // Offset 14 is the period of "nF."; the word runs 12–16 and carries the period and the space
    // after it.
    row("word at its period", sentences, QAccessible::WordBoundary, Where::At, 14,
        {"nF. ", 12, 16});
    row("word after", sentences, QAccessible::WordBoundary, Where::After, 6, {"nF. ", 12, 16});
    row("word before", sentences, QAccessible::WordBoundary, Where::Before, 6, {"Kabel ", 0, 6});
    // At offset 24 (the end) the last word is "19": "Kabel 19" starts at 16, so "19" starts at 22.
    row("last word at the end", sentences, QAccessible::WordBoundary, Where::At, 24,
        {"19", 22, 24});
    // Spaces before the first word make a piece of their own, (0, 2), instead of joining the word.
    row("spaces before the first word", "  ab", QAccessible::WordBoundary, Where::At, 1,
        {"  ", 0, 2});
    row("sentence with its space", sentences, QAccessible::SentenceBoundary, Where::At, 3,
        {"Kabel 192,2 nF. ", 0, 16});
    row("sentence after", sentences, QAccessible::SentenceBoundary, Where::After, 3,
        {"Kabel 19", 16, 24});
    // A line edit has one line, so nothing comes before it.
    row("line before: none", sentences, QAccessible::LineBoundary, Where::Before, 24, {"", 0, 0});
    row("no boundary: the whole text", "75", QAccessible::NoBoundary, Where::At, 1, {"75", 0, 2});
    // Characters as the user sees them.
    row("a letter with its accent", QStringLiteral("a\u0308b"), QAccessible::CharBoundary,
        Where::At, 1, {QStringLiteral("a\u0308"), 0, 2});
    row("after a letter with its accent", QStringLiteral("a\u0308b"), QAccessible::CharBoundary,
        Where::After, 0, {"b", 2, 3});
    // A code point outside the BMP is a surrogate pair at offsets 0 and 1; offset 1 still answers
    // both units (0, 2).
    row("a character outside the BMP",
        QStringLiteral("\U0001D400"
                       "1"),
        QAccessible::CharBoundary, Where::At, 1, {QStringLiteral("\U0001D400"), 0, 2});
}

void AccessibleEditTest::pieces()
{
    QFETCH(QString, text);
    QFETCH(Boundary, boundary);
    QFETCH(Where, where);
    QFETCH(int, offset);
    QFETCH(Answer, expected);
    m_edit->SetText(text);
    // this-> is needed because the fetched QString named text hides the member function text().
    QCOMPARE(ask(this->text(), where, offset, boundary), expected);
}

void AccessibleEditTest::everyOffsetIsAnswered_data()
{
    QTest::addColumn<QString>("text");
    // Lengths 0, 1, 2, 5, 17, 28 and 1,000; all differ, so the row names built from them are
    // unique.
    for (const QString &text : {QString(), QStringLiteral("7"), QStringLiteral("75"),
                                QStringLiteral("192,2"), QStringLiteral("0,416666666666667"),
                                QStringLiteral(" Kabel 192,2 nF.  Kabel 19. "), longText()})
        QTest::newRow(qPrintable(QStringLiteral("%1 characters").arg(text.size()))) << text;
}

// At every offset from -1 to length + 1 and for every boundary: the piece at the offset holds
// it (the last piece at the end, no character there), the pieces before and after are its
// neighbours, and the pieces together make the text.
void AccessibleEditTest::everyOffsetIsAnswered()
{
    QFETCH(QString, text);
    m_edit->SetText(text);
    // The loop runs one offset past each end, -1 and n + 1, so the out-of-range answers are
    // checked too.
    const int n = int(text.size());
    for (Boundary boundary :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::LineBoundary, QAccessible::ParagraphBoundary}) {
        QString joined;
        for (int offset = -1; offset <= n + 1; ++offset) {
            // Names the boundary and offset in each QVERIFY2 message; the QByteArray keeps the
            // text alive while the messages use it.
            const QByteArray where =
                QStringLiteral("boundary %1, offset %2").arg(int(boundary)).arg(offset).toUtf8();
            const Answer at = ask(this->text(), Where::At, offset, boundary);
            const Answer before = ask(this->text(), Where::Before, offset, boundary);
            const Answer after = ask(this->text(), Where::After, offset, boundary);
            // Outside the text, all three queries must answer empty at (-1, -1); the continue
            // skips the in-range rules.
            if (offset < 0 || offset > n) {
                for (const Answer &a : {at, before, after})
                    QVERIFY2(a == (Answer{"", -1, -1}), where);
                continue;
            }
            // Inside the text the piece at the offset must contain it; at the end, CharBoundary
            // and an empty text give empty (n, n), and every other boundary gives the last piece
            // ending at n.
            if (offset < n)
                QVERIFY2(at.start <= offset && offset < at.end, where);
            else if (boundary == QAccessible::CharBoundary || n == 0)
                QVERIFY2(at == (Answer{"", n, n}), where);
            else
                QVERIFY2(at.start < n && at.end == n, where);
            // Each returned range must select exactly the returned text, so text and offsets never
            // disagree.
            for (const Answer &a : {at, before, after})
                QVERIFY2(a.text == text.mid(a.start, a.end - a.start), where);
            // Before must end where at starts, and after must start where at ends, with non-empty
            // pieces; at the edges they are the empty (0, 0) and (n, n).
            if (at.start == 0)
                QVERIFY2(before == (Answer{"", 0, 0}), where);
            else
                QVERIFY2(before.end == at.start && before.start < before.end, where);
            if (at.end == n)
                QVERIFY2(after == (Answer{"", n, n}), where);
            else
                QVERIFY2(after.start == at.end && after.start < after.end, where);
            // Each piece is taken once, at the offset where it starts; their concatenation must
            // rebuild the text, which rules out gaps and overlaps. For the empty text nothing is
            // added and the empty result matches.
            if (offset < n && at.start == offset)
                joined += at.text;
        }
        QCOMPARE(joined, text);
    }
}

void AccessibleEditTest::nameRoleAndStatesAreQtsOwn_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("input") << false;
    QTest::newRow("read-only result") << true;
}

void AccessibleEditTest::nameRoleAndStatesAreQtsOwn()
{
    QFETCH(bool, readOnly);
    // A plain QLineEdit on the same form gives Qt's own answers to compare against; all three
    // widgets are the form's children and go with it in cleanup.
    auto *plain = new QLineEdit(m_form.get());
    auto *label = new QLabel(QStringLiteral("Kabelwiderstand"), m_form.get());
    auto *ourLabel = new QLabel(QStringLiteral("Kabelwiderstand"), m_form.get());
    for (QLineEdit *edit : {static_cast<QLineEdit *>(m_edit), plain}) {
        edit->setText(QStringLiteral("75"));
        edit->setReadOnly(readOnly);
        edit->setAccessibleName(QStringLiteral("Kabelwiderstand"));
    }
    // Each edit gets its own buddy label, so our edit must report exactly one Label relation,
    // pointing at ourLabel and not at the plain edit's label.
    label->setBuddy(plain);
    ourLabel->setBuddy(m_edit);
    // The form is already shown, so a child added later stays hidden until shown; without this,
    // Qt's invisible state would differ from ours.
    plain->show();
    m_edit->setFocus();
    QAccessibleInterface *ours = QAccessible::queryAccessibleInterface(m_edit);
    QAccessibleInterface *qts = QAccessible::queryAccessibleInterface(plain);
    // Different text interfaces show that TEdit answers through the installed interface, while
    // name, role, actions and states still match Qt's.
    QVERIFY(ours->textInterface() != qts->textInterface()); // ours, not Qt's
    QCOMPARE(ours->text(QAccessible::Name), qts->text(QAccessible::Name));
    QCOMPARE(ours->text(QAccessible::Value), QStringLiteral("75"));
    QCOMPARE(ours->role(), qts->role());
    QVERIFY(ours->editableTextInterface() != nullptr);
    QVERIFY(ours->actionInterface() != nullptr);
    QCOMPARE(ours->actionInterface()->actionNames(), qts->actionInterface()->actionNames());
    QCOMPARE(ours->relations().size(), 1);
    QCOMPARE(ours->relations().first().second, QAccessible::Label);
    QCOMPARE(ours->relations().first().first->object(), ourLabel);

    // Focus goes to the plain edit and back, so our state is read both unfocused and focused; qts
    // is read while our edit has focus, which is why only its unfocused state serves for
    // comparison.
    plain->setFocus();
    const QAccessible::State unfocused = ours->state();
    m_edit->setFocus();
    const QAccessible::State focused = ours->state();
    const QAccessible::State qtsUnfocused = qts->state();
    QCOMPARE(unfocused.readOnly, readOnly);
    QVERIFY(focused.focused && !unfocused.focused);
    for (const QAccessible::State &s : {focused, unfocused}) {
        QCOMPARE(s.editable, qtsUnfocused.editable);
        QCOMPARE(s.readOnly, qtsUnfocused.readOnly);
        QCOMPARE(s.selectableText, qtsUnfocused.selectableText);
        QCOMPARE(s.focusable, qtsUnfocused.focusable);
        QCOMPARE(s.disabled, qtsUnfocused.disabled);
        QCOMPARE(s.invisible, qtsUnfocused.invisible);
        QCOMPARE(s.passwordEdit, qtsUnfocused.passwordEdit);
    }
}

// Qt's own interface gives each offset an empty run, (o, o); a screen reader that reads up to
// the end of the runs then drops the last character.
void AccessibleEditTest::oneAttributeRunHoldsTheText()
{
    // Start and end are preset to -2 so a value left unwritten shows; offsets 0 to 2, the end
    // included, must all report the one run (0, 2).
    m_edit->SetText(QStringLiteral("75"));
    for (int offset : {0, 1, 2}) {
        int start = -2;
        int end = -2;
        QCOMPARE(text()->attributes(offset, &start, &end), QString());
        QCOMPARE((std::pair{start, end}), (std::pair{0, 2}));
    }
    int start = -2;
    int end = -2;
    // Offset 3 is beyond the length 2, so the run is (-1, -1).
    text()->attributes(3, &start, &end);
    QCOMPARE((std::pair{start, end}), (std::pair{-1, -1}));
}

void AccessibleEditTest::caretAndSelection()
{
    m_edit->SetText(QStringLiteral("192,2"));
    // Read-only still allows the caret and the selection to be set.
    m_edit->SetReadOnly(true); // a result can be selected as well
    const auto selection = [this] {
        int start = -2;
        int end = -2;
        text()->selection(0, &start, &end);
        return std::pair{start, end};
    };
    text()->setCursorPosition(2);
    QCOMPARE(text()->cursorPosition(), 2);
    QCOMPARE(text()->selectionCount(), 0);
    QCOMPARE(selection(), (std::pair{-1, -1}));
    // A caret past the end is clamped to the length, 5.
    text()->setCursorPosition(9);
    QCOMPARE(text()->cursorPosition(), 5);

    // Selecting 1 to 3 puts the caret at 3 and selects "92".
    text()->setSelection(0, 1, 3);
    QCOMPARE(selection(), (std::pair{1, 3}));
    QCOMPARE(text()->selectionCount(), 1);
    QCOMPARE(text()->cursorPosition(), 3);
    QCOMPARE(m_edit->selectedText(), QStringLiteral("92"));
    // A backward range is stored as (0, 4), with the caret at 0, where the range was told to end.
    text()->setSelection(0, 4, 0); // backwards: the caret at the start
    QCOMPARE(selection(), (std::pair{0, 4}));
    QCOMPARE(text()->cursorPosition(), 0);
    // With a selection present, a second addSelection and a setSelection at index 1 are ignored.
    text()->addSelection(1, 2); // a line edit holds one selection
    QCOMPARE(selection(), (std::pair{0, 4}));
    text()->setSelection(1, 1, 2);
    QCOMPARE(selection(), (std::pair{0, 4}));

    text()->removeSelection(0);
    QCOMPARE(text()->selectionCount(), 0);
    QCOMPARE(text()->cursorPosition(), 0);
    // An end past the length is clamped: (2, 99) becomes (2, 5), and text(0, 99) likewise gives
    // the whole text.
    text()->addSelection(2, 99);
    QCOMPARE(selection(), (std::pair{2, 5}));
    QCOMPARE(text()->text(0, 99), QStringLiteral("192,2"));
    // A range whose end lies before its start gives an empty string.
    QCOMPARE(text()->text(3, 1), QString());
    QCOMPARE(text()->characterCount(), 5);
}

void AccessibleEditTest::editingAnInput_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    // Each row edits "75": insert at 1 gives "705" with the caret after the inserted "0"; at
    // offset 9 the text is appended, giving "750".
    QTest::newRow("insert") << "insert" << 1 << 1 << "0"
                            << "705" << 2;
    QTest::newRow("insert past the end") << "insert" << 9 << 9 << "0"
                                         << "750" << 3;
    QTest::newRow("delete") << "delete" << 0 << 1 << ""
                            << "5" << 0;
    // A reversed range (2, 1) still deletes the "5", leaving "7" with the caret at 1.
    QTest::newRow("delete backwards") << "delete" << 2 << 1 << ""
                                      << "7" << 1;
    QTest::newRow("replace") << "replace" << 0 << 2 << "0,5"
                             << "0,5" << 3;
    // Setting the Value replaces the whole text and leaves the caret at its end, 3.
    QTest::newRow("the value") << "value" << 0 << 0 << "120"
                               << "120" << 3;
}

void AccessibleEditTest::editingAnInput()
{
    QFETCH(QString, call);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    m_edit->SetText(QStringLiteral("75"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_edit);
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    // Anything other than insert, delete or replace goes through setText on the Value, the path a
    // screen reader uses to set the whole field.
    if (call == QLatin1String("insert"))
        editable->insertText(start, typed);
    else if (call == QLatin1String("delete"))
        editable->deleteText(start, end);
    else if (call == QLatin1String("replace"))
        editable->replaceText(start, end, typed);
    else
        accessible->setText(QAccessible::Value, typed);
    QCOMPARE(m_edit->Text(), expected);
    QCOMPARE(m_edit->cursorPosition(), caret);
    QVERIFY(!m_edit->hasSelectedText());
    // The undo shows the edit went into the line edit's undo history, as if typed by the user.
    m_edit->undo(); // edited as by the user: undo brings the text back
    QCOMPARE(m_edit->Text(), QStringLiteral("75"));
}

void AccessibleEditTest::aReadOnlyFieldIgnoresEditing()
{
    m_edit->SetText(QStringLiteral("192,2"));
    m_edit->SetReadOnly(true);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_edit);
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    // Every editing path, the Value included, must leave a read-only field unchanged.
    editable->insertText(0, QStringLiteral("1"));
    editable->deleteText(0, 5);
    editable->replaceText(0, 5, QStringLiteral("0"));
    accessible->setText(QAccessible::Value, QStringLiteral("0"));
    QCOMPARE(m_edit->Text(), QStringLiteral("192,2"));
}

void AccessibleEditTest::characterExtentsMatchTheDrawnText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    // "192,2" fits with the caret at its end; the 17-character number is shown scrolled to its
    // start or end depending on the caret.
    QTest::newRow("fits the field") << "192,2" << 5;
    QTest::newRow("scrolled to its start") << "0,416666666666667" << 0;
    QTest::newRow("scrolled to its end") << "0,416666666666667" << 17;
}

// Each character's rectangle lies where the line edit draws it, to the pixel: the line edit's
// own hit test turns from the caret place before it to the one after it in its middle.
void AccessibleEditTest::characterExtentsMatchTheDrawnText()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    m_edit->SetText(text);
    m_edit->setCursorPosition(caret);
    // Only characters whose box lies wholly inside the edit narrowed by 3 pixels on each side get
    // the hit-test checks; boxes scrolled partly or fully out are skipped.
    const QRect field = m_edit->rect().adjusted(3, 0, -3, 0);
    int visible = 0;
    for (int offset = 0; offset < text.size(); ++offset) {
        // characterRect answers in global coordinates; the local copy is what the field bounds and
        // cursorPositionAt work in.
        const QRect box = this->text()->characterRect(offset);
        const QRect local(m_edit->mapFromGlobal(box.topLeft()), box.size());
        QVERIFY2(box.width() > 1 && box.height() == m_edit->fontMetrics().height(),
                 qPrintable(QString::number(offset)));
        // Boxes must follow one another without gap or overlap: QRect::right() is left + width -
        // 1, so the next box starts one pixel after it. This holds for scrolled-out characters
        // too.
        if (offset > 0)
            QCOMPARE(box.left(), this->text()->characterRect(offset - 1).right() + 1);
        if (!field.contains(local))
            continue;
        ++visible;
        // The hit test goes to the nearer caret place, the one before from the middle pixel.
        const int middle = local.left() + local.width() / 2;
        const int y = local.center().y();
        QCOMPARE(m_edit->cursorPositionAt(QPoint(middle, y)), offset);
        QCOMPARE(m_edit->cursorPositionAt(QPoint(middle + 1, y)), offset + 1);
        // The centre of the box, in global coordinates, must map back to the same offset.
        QCOMPARE(this->text()->offsetAtPoint(box.center()), offset);
    }
    // At least four characters must have been checked in full, so the loop cannot pass by skipping
    // them all.
    QVERIFY(visible >= 4);
    QCOMPARE(m_edit->cursorPosition(), caret); // asking moves nothing
    // Offsets -1 and the length have no box, and a point to the left of the edit has no offset.
    QCOMPARE(this->text()->characterRect(int(text.size())), QRect());
    QCOMPARE(this->text()->characterRect(-1), QRect());
    QCOMPARE(this->text()->offsetAtPoint(m_edit->mapToGlobal(QPoint(-5, 10))), -1);
}

int main(int argc, char *argv[])
{
    // The application object must exist before qExec, because the interface these tests read is
    // the one it installs for TEdit.
    platform::TApplication application(argc, argv);
    AccessibleEditTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "accessible_edit_test.moc"
