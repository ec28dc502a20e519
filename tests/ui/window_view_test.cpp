// The window as a planner sees it: long results read from their first character on both pages,
// and the focused field's text selected at start.

#include <memory>

#include <QTest>

#include "bus/exceptions.h"
#include "platform/application.h"
#include "tests/support/box_watcher.h"
#include "ui/unit1.h"

using testing_support::BoxWatcher;

namespace {

// The text position at the left edge of the field's text area, as last painted: 0 when the
// field shows its text from the first character.
int firstShown(QLineEdit &field)
{
    const QMargins margins = field.textMargins();
    return field.cursorPositionAt(QPoint(margins.left() + 3, field.height() / 2));
}

// The text position at the right edge, as last painted.
int lastShown(QLineEdit &field)
{
    return field.cursorPositionAt(QPoint(field.width() - 3, field.height() / 2));
}

} // namespace

class WindowViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void longResultsShowTheirStart_data();
    void longResultsShowTheirStart();
    void aFieldScrolledToItsEndShowsTheNextTextFromItsStart();
    void theFocusedFieldIsSelectedAtStart();
    void aClickOrTheFocusComingBackSelectsNothing();
    void aMillionCharactersReachTheErrorBoxWhole();

private:
    void type(platform::TEdit *field, const QString &text) const;

    std::unique_ptr<ui::TForm1> m_form;
};

void WindowViewTest::init()
{
    m_form = std::make_unique<ui::TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void WindowViewTest::cleanup()
{
    m_form.reset();
}

void WindowViewTest::type(platform::TEdit *field, const QString &text) const
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QCOMPARE(field->Text(), text);
}

void WindowViewTest::longResultsShowTheirStart_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("longFields"); // fields whose text is wider than they are
    QTest::newRow("15 digits on the length page")
        << 0 << QStringList{"0,5", "120", "250"} << QStringList{"Edit14", "Edit17"};
    QTest::newRow("the largest N in the summary")
        << 0 << QStringList{"75", "50", "2147483647"} << QStringList{"Edit6"};
    QTest::newRow("a single-precision length")
        << 1 << QStringList{"75", "45", "1,2"} << QStringList{"Edit10"};
    QTest::newRow("a single-precision length with an exponent")
        << 1 << QStringList{"75", "50", "1E-5"} << QStringList{"Edit10"};
}

void WindowViewTest::longResultsShowTheirStart()
{
    QFETCH(int, page);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, longFields);
    type(m_form->Edit1, inputs[0]);
    type(m_form->Edit2, inputs[1]);
    type(page == 0 ? m_form->Edit3 : m_form->Edit18, inputs[2]);
    m_form->PageControl1->setCurrentIndex(page);
    QTest::mouseClick(page == 0 ? m_form->Button1 : m_form->Button2, Qt::LeftButton);

    m_form->grab(); // paints every field as the screen shows it
    QWidget *sheet = page == 0 ? m_form->TabSheet1 : m_form->TabSheet2;
    for (auto *field : sheet->findChildren<platform::TEdit *>()) {
        if (!field->isReadOnly())
            continue;
        const QString name = field->objectName();
        QVERIFY2(!field->Text().isEmpty(), qPrintable(name));
        QVERIFY2(firstShown(*field) == 0,
                 qPrintable(name + " shows '" + field->Text() + "' from its character " +
                            QString::number(firstShown(*field))));
        // The rows are about texts too long for their fields; the whole text stays in them.
        if (longFields.contains(name))
            QVERIFY2(lastShown(*field) < field->Text().size(),
                     qPrintable(name + " shows the whole of " + field->Text()));
    }
}

void WindowViewTest::aFieldScrolledToItsEndShowsTheNextTextFromItsStart()
{
    platform::TEdit *field = m_form->Edit10;
    const QString longText = QStringLiteral("1,23456789012345E-20 1,23456789012345E-20");
    const QString next = QStringLiteral("1,20000004768372");
    field->SetText(longText);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    field->grab();
    QVERIFY(firstShown(*field) > next.size()); // scrolled past where the next text ends

    field->SetText(next);
    field->grab();
    QCOMPARE(firstShown(*field), 0);
    QVERIFY(lastShown(*field) < next.size());
}

void WindowViewTest::theFocusedFieldIsSelectedAtStart()
{
    QCOMPARE(QApplication::focusWidget(), m_form->Edit1);
    QCOMPARE(m_form->Edit1->selectedText(), QStringLiteral("75"));
    QTest::keyClicks(m_form->Edit1, "80");
    QCOMPARE(m_form->Edit1->Text(), QStringLiteral("80"));
}

void WindowViewTest::aClickOrTheFocusComingBackSelectsNothing()
{
    QTest::mouseClick(m_form->Edit2, Qt::LeftButton, {}, QPoint(40, 10));
    QCOMPARE(QApplication::focusWidget(), m_form->Edit2);
    QVERIFY(!m_form->Edit2->hasSelectedText());

    // The error box takes the focus and gives it back to Edit2.
    BoxWatcher box;
    platform::Application->ShowException(bus::EZeroDivide());
    QVERIFY(box.seen);
    QTRY_COMPARE(QApplication::focusWidget(), m_form->Edit2);
    QVERIFY(!m_form->Edit2->hasSelectedText());
}

void WindowViewTest::aMillionCharactersReachTheErrorBoxWhole()
{
    // Letters and digits without a space: one word, the hardest text to wrap.
    QString junk;
    for (int i = 0; i < 1'000'000; ++i)
        junk += QLatin1Char("x7qZk3RuvWg8MjYb0oea5LpnH2ct"[i % 28]);
    const QString message =
        QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte.").arg(junk);
    m_form->Edit1->SetText(junk);
    BoxWatcher box;
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QVERIFY(box.seen);
    QVERIFY(box.text == message);
    QVERIFY2(box.copied == message, qPrintable(QStringLiteral("copied %1 characters of %2")
                                                   .arg(box.copied.size())
                                                   .arg(message.size())));
    // A screen reader reads every character, with a line break where the box wraps a line.
    QString read = box.accessibleText;
    read.remove(QChar::ParagraphSeparator).remove(QLatin1Char('\n'));
    QVERIFY2(read == message,
             qPrintable(
                 QStringLiteral("read %1 characters of %2").arg(read.size()).arg(message.size())));
    QVERIFY(box.screen.contains(box.frame));
    QVERIFY(box.screen.contains(box.okButton));
}

int main(int argc, char *argv[])
{
    // The inputs are written with "," as the decimal separator.
    qputenv("LC_ALL", "de_DE.UTF-8");
    platform::TApplication application(argc, argv);
    WindowViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_view_test.moc"
