// The application object and its boxes: the title rule, the error box and the message
// dialog as they appear, failures caught where Qt delivers events and inside slots, the start-up
// hook, CreateForm, the decimal separator after a locale change, and the program's icon.

#include <new>
#include <stdexcept>
#include <vector>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "bus/exceptions.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/title.h"
#include "tests/support/box_watcher.h"

using testing_support::BoxWatcher;
using testing_support::CloseBy;

namespace {

// The caption that every shown box and every recorded entry is compared against.
const QString kTitle = QStringLiteral("application_test");

// Throws its failure when it receives a QEvent::User.
class Thrower : public QObject {
public:
    // Called from event() on each QEvent::User; it must be set before such an event arrives, since
    // calling an empty std::function throws std::bad_function_call.
    std::function<void()> failure;

protected:
    bool event(QEvent *e) override
    {
        // A throw here leaves event() before QObject::event runs, so the exception passes back to
        // whoever delivered the event: sendEvent in deliverFailure, or the event loop for posted
        // events.
        if (e->type() == QEvent::User)
            failure();
        return QObject::event(e);
    }
};

class FailingForm : public platform::TForm {
public:
    // Throwing from the constructor lets createForm check that a failed construction leaves both
    // the out-pointer and the main form null.
    FailingForm() { throw bus::EOverflow(); }
};

// Stands in for the real boxes via SetBoxes and keeps each box as "kind|caption|text", so a test
// can compare every box in order without any window opening.
class Recorder final : public platform::Boxes {
public:
    void showError(const QString &caption, const QString &text) override
    {
        shown << QStringLiteral("error|%1|%2").arg(caption, text);
    }
    void showMessage(const QString &caption, const QString &text) override
    {
        shown << QStringLiteral("message|%1|%2").arg(caption, text);
    }
    QStringList shown;
};

void deliverFailure(std::function<void()> failure)
{
    Thrower thrower;
    thrower.failure = std::move(failure);
    QEvent user(QEvent::User);
    // sendEvent delivers synchronously, so the failure has been thrown, and by the tests'
    // expectations shown, before this returns; the Thrower lives only for this call.
    QCoreApplication::sendEvent(&thrower, &user);
}

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void title_data();
    void title();
    void errorBoxText_data();
    void errorBoxText();
    void errorBoxLooks();
    void messageDialog_data();
    void messageDialog();
    void boxesShowMarkupAsTyped_data();
    void boxesShowMarkupAsTyped();
    void longTextStaysOnTheScreen_data();
    void longTextStaysOnTheScreen();
    void wordsWrapAtHalfTheScreen();
    void aLongTextCopiesItsOwnCharacters();
    void failuresOfEventHandlersAreShown_data();
    void failuresOfEventHandlersAreShown();
    void theLoopGoesOnAfterAFailure();
    void mouseGrabIsReleasedAndFocusComesBack();
    void recorderTakesTheBoxes();
    void failuresOfSlotsStayInTheSlot();
    void startUpHook();
    void createForm();
    void separatorFollowsTheLocale_data();
    void separatorFollowsTheLocale();
    void icons_data();
    void icons();
};

void ApplicationTest::title_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::newRow("the program") << "/usr/bin/mbusplan"
                                 << "C"
                                 << "mbusplan";
    // Worked example: "ABC.DEF.EXE" is cut to "ABC" at its first period, then all but the first
    // character are lowered, giving "Abc".
    QTest::newRow("cut at the first period") << "/opt/ABC.DEF.EXE"
                                             << "C"
                                             << "Abc";
    QTest::newRow("first character kept") << "/tmp/x.exe"
                                          << "C"
                                          << "x";
    QTest::newRow("only the last slash counts") << "/a.b/c.d/Prog"
                                                << "C"
                                                << "Prog";
    QTest::newRow("no folder") << "MBUSPLAN"
                               << "C"
                               << "Mbusplan";
    // The first period is at position 0, so the cut leaves an empty title.
    QTest::newRow("a leading period leaves nothing") << "/home/u/.hidden"
                                                     << "C"
                                                     << "";
    QTest::newRow("non-ASCII letters") << "/x/ÄÖÜ.EXE"
                                       << "de_DE"
                                       << "Äöü";
    // In the Turkish locale "I" lowers to the dotless "ı", so lowering follows the locale passed
    // in, not the C locale.
    QTest::newRow("the locale's lower case") << "/x/TITLE"
                                             << "tr_TR"
                                             << "Tıtle";
    // The first character is a surrogate pair, and both its units must stay untouched.
    QTest::newRow("a first character outside the BMP") << "/x/𝐀BC"
                                                       << "C"
                                                       << "𝐀bc";
}

void ApplicationTest::title()
{
    QFETCH(QString, path);
    QFETCH(QString, locale);
    QFETCH(QString, title);
    // The locale is passed in, so the rows do not depend on the process locale.
    QCOMPARE(platform::titleFromFilePath(path, QLocale(locale)), title);
}

void ApplicationTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // The rows set the period rule: none is added after a period, a closing parenthesis, a space
    // or a hyphen, one is added after a slash, a digit or a letter, and an empty message stays
    // empty.
    QTest::newRow("a period appended") << "Division par zéro en virgule flottante"
                                       << "Division par zéro en virgule flottante.";
    QTest::newRow("ends in a period") << "Fin."
                                      << "Fin.";
    QTest::newRow("ends in a parenthesis") << "(x)"
                                           << "(x)";
    QTest::newRow("ends in a space") << "x "
                                     << "x ";
    QTest::newRow("ends in a hyphen") << "a-"
                                      << "a-";
    QTest::newRow("ends in a slash") << "a/"
                                     << "a/.";
    QTest::newRow("ends in a digit") << "2400"
                                     << "2400.";
    QTest::newRow("ends in a non-ASCII letter") << "zéro è"
                                                << "zéro è.";
    QTest::newRow("empty") << ""
                           << "";
}

void ApplicationTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // The watcher is created before the box appears; the test requires that the stored text, the
    // displayed text and the copied text all equal the expected string.
    BoxWatcher box;
    // The message goes in as UTF-8 through std::string, so the non-ASCII rows also check that it
    // comes back unchanged.
    platform::Application->ShowException(bus::Exception(message.toStdString()));
    QVERIFY(box.seen);
    QCOMPARE(box.text, shown);
    QCOMPARE(box.shownText, shown);
    QCOMPARE(box.copied, shown);
}

void ApplicationTest::errorBoxLooks()
{
    BoxWatcher box;
    platform::Application->ShowException(bus::EZeroDivide());
    QVERIFY(box.seen);
    QVERIFY(box.closed);
    QCOMPARE(box.caption, kTitle);
    // Error boxes carry the Stop icon; the message dialog below expects no icon.
    QCOMPARE(box.icon, platform::MessageBox::Icon::Stop);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.modal);
    // The box must be centred on its screen.
    QCOMPARE(box.frame.center(), box.screen.center());
}

void ApplicationTest::messageDialog_data()
{
    QTest::addColumn<int>("closeBy");
    // Each way of closing must end the dialog, and no modal widget may remain afterwards (checked
    // at the end of messageDialog).
    QTest::newRow("Enter") << int(CloseBy::Enter);
    QTest::newRow("Escape") << int(CloseBy::Escape);
    QTest::newRow("close box") << int(CloseBy::CloseBox);
}

void ApplicationTest::messageDialog()
{
    QFETCH(int, closeBy);
    BoxWatcher box{CloseBy(closeBy)};
    platform::ShowMessage(QStringLiteral("Manque paramètres"));
    QVERIFY(box.seen);
    QVERIFY(box.closed);
    QCOMPARE(box.caption, kTitle);
    QCOMPARE(box.text, QStringLiteral("Manque paramètres"));
    QCOMPARE(box.icon, platform::MessageBox::Icon::None);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.okIsDefault);
    QVERIFY(box.modal);
    QCOMPARE(box.frame.center(), box.screen.center());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void ApplicationTest::boxesShowMarkupAsTyped_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("bold in a message") << false << "<b>75</b>";
    QTest::newRow("an image in a message") << false << "<img src=\"/etc/x.png\">";
    QTest::newRow("bold in a failure") << true << "'<b>75</b>' n'est pas une valeur.";
    QTest::newRow("an entity in a failure") << true << "&lt;&amp;.";
}

void ApplicationTest::boxesShowMarkupAsTyped()
{
    QFETCH(bool, error);
    QFETCH(QString, text);
    // Starts true so that, if the timer finds no box, the test fails instead of passing unchecked.
    bool rich = true;
    BoxWatcher box;
    // The zero timer fires from the event processing that runs while the box is open, when it is
    // the active modal widget.
    QTimer::singleShot(0, [&rich] {
        auto *b = qobject_cast<platform::MessageBox *>(QApplication::activeModalWidget());
        if (b == nullptr)
            return;
        rich = false;
        const QTextDocument *document = b->textView()->document();
        for (QTextBlock block = document->begin(); block != document->end(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                // Any bold or image fragment means the view rendered the text as markup; the row
                // must instead appear literally as typed.
                rich = rich || format.isImageFormat() || format.fontWeight() != QFont::Normal;
            }
    });
    if (error)
        platform::Application->ShowException(bus::Exception(text.toStdString()));
    else
        platform::ShowMessage(text);
    QVERIFY(box.seen);
    QCOMPARE(box.shownText, text);
    QVERIFY(!rich);
}

void ApplicationTest::longTextStaysOnTheScreen_data()
{
    QTest::addColumn<QString>("field");
    // One unbreakable word and one text full of spaces, so the box must stay on screen whether or
    // not the text can wrap at spaces.
    QTest::newRow("one word of 100000 characters") << QString(100000, QLatin1Char('9'));
    QTest::newRow("100000 characters in words") << QString("9 ").repeated(50000);
}

void ApplicationTest::longTextStaysOnTheScreen()
{
    QFETCH(QString, field);
    BoxWatcher box;
    platform::Application->ShowException(bus::EConvertError::invalidFloat(field.toStdString()));
    QVERIFY(box.seen);
    // The message wraps the field in 54 fixed characters ("'" before it, "' n'est pas une valeur
    // en virgule flottante correcte." after it); for the one-word row that is 100000 + 54 =
    // 100054.
    QCOMPARE(box.text.size(), field.size() + 54);
    // On failure, the frame geometry is printed to show where the box went.
    QVERIFY2(box.screen.contains(box.frame), qPrintable(QString("%1,%2 %3x%4")
                                                            .arg(box.frame.x())
                                                            .arg(box.frame.y())
                                                            .arg(box.frame.width())
                                                            .arg(box.frame.height())));
    // The OK button must be reachable too, not just the frame.
    QVERIFY(box.screen.contains(box.okButton));
}

void ApplicationTest::wordsWrapAtHalfTheScreen()
{
    int viewWidth = 0;
    int lines = 0;
    BoxWatcher box;
    QTimer::singleShot(0, [&] {
        if (auto *b = qobject_cast<platform::MessageBox *>(QApplication::activeModalWidget())) {
            viewWidth = b->textView()->width();
            // Estimated line count: the document height divided by the font's line spacing.
            lines = int(b->textView()->document()->size().height()) /
                    b->textView()->fontMetrics().lineSpacing();
        }
    });
    // Forty repeats of the 18-character phrase, minus the trailing space, give 719 characters, far
    // wider than half a screen.
    platform::ShowMessage(QStringLiteral("Manque paramètres ").repeated(40).trimmed());
    QVERIFY(box.seen);
    // The text view must wrap at no more than half the screen width, yet be wider than a quarter
    // of it.
    QVERIFY(viewWidth <= box.screen.width() / 2);
    QVERIFY(viewWidth > box.screen.width() / 4);
    QVERIFY(lines > 1);
}

void ApplicationTest::aLongTextCopiesItsOwnCharacters()
{
    // Long enough to be broken into its lines before Qt lays it out, with line breaks of its
    // own: CR LF, LF and CR.
    const QString text = QStringLiteral("Kabel 75 Ohm/km, 50 nF/km, ").repeated(400) +
                         QStringLiteral("\r\nzweite Zeile\n") +
                         QStringLiteral("0123456789").repeated(300) + QStringLiteral("\rEnde");
    // Filled inside the timer callback while the box is open; they stay empty if no box is found.
    QStringList copied;
    QStringList expected;
    QString fault;
    QTimer::singleShot(0, [&] {
        auto *b = qobject_cast<platform::MessageBox *>(QApplication::activeModalWidget());
        if (b == nullptr)
            return;
        // Each paragraph of the view is one line of the text, and the lines stand in the text
        // in order, apart only by the text's own line breaks.
        QTextDocument *document = b->textView()->document();
        // lineStarts[i] is the offset in the text where paragraph i of the view begins.
        std::vector<qsizetype> lineStarts;
        qsizetype offset = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // On a mismatch, the fault is recorded and the callback returns early, so no copies
            // are made and the checks below fail.
            if (text.mid(offset, block.text().size()) != block.text()) {
                fault = QStringLiteral("paragraph %1 is not the text at %2")
                            .arg(block.blockNumber())
                            .arg(offset);
                return;
            }
            lineStarts.push_back(offset);
            offset += block.text().size();
            // CR LF is tested before a lone LF or CR so that the pair is skipped as one break of
            // two units; after the first "…, " part, the offset jumps by 2 onto "zweite".
            if (text.mid(offset, 2) == QStringLiteral("\r\n"))
                offset += 2;
            else if (offset < text.size() && (text[offset] == '\n' || text[offset] == '\r'))
                ++offset;
        }
        // Document positions count one unit per paragraph boundary, while the text may hold two
        // units there (CR LF), so positions are mapped back through the paragraph's start offset.
        auto textOffset = [&](int position) {
            const QTextBlock block = document->findBlock(position);
            return lineStarts[std::size_t(block.blockNumber())] + (position - block.position());
        };
        const int second = document->find(QStringLiteral("zweite")).block().blockNumber();
        const int last = document->blockCount() - 1;
        // Across lines that only wrap, across CR LF and LF, across CR.
        for (const auto &[from, to] :
             {std::pair{1, 3}, {second - 1, second + 1}, {last - 1, last}}) {
            QTextCursor selection(document);
            // The selection starts 2 characters into the first paragraph and ends 3 into the last,
            // so it cuts through both.
            selection.setPosition(document->findBlockByNumber(from).position() + 2);
            selection.setPosition(document->findBlockByNumber(to).position() + 3,
                                  QTextCursor::KeepAnchor);
            b->textView()->setTextCursor(selection);
            // Clearing first means a copy that puts nothing on the clipboard yields an empty
            // string, not an earlier selection.
            QGuiApplication::clipboard()->clear();
            b->textView()->copy();
            copied << QGuiApplication::clipboard()->text();
            const qsizetype start = textOffset(selection.selectionStart());
            // The expected copy is the text's own slice, including its original break characters.
            expected << text.mid(start, textOffset(selection.selectionEnd()) - start);
        }
    });
    BoxWatcher box;
    platform::ShowMessage(text);
    QVERIFY(box.seen);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(copied.size(), 3);
    QCOMPARE(copied, expected);
    // These checks prove that the selections really crossed the text's line breaks and kept them.
    QVERIFY(expected[1].contains(QStringLiteral("\r\nzweite Zeile\n")));
    QVERIFY(expected[2].contains('\r'));
    // Copying the whole box must give back the original text, with its own line breaks.
    QCOMPARE(box.copied, text);
}

void ApplicationTest::failuresOfEventHandlersAreShown_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    // Row 2 ends in a parenthesis, so no period is added to it; a thrown value that is not a class
    // gets a generic text.
    QTest::newRow("a platform failure") << 0 << "Débordement en virgule flottante.";
    QTest::newRow("std::bad_alloc") << 1 << "std::bad_alloc.";
    QTest::newRow("a standard failure") << 2 << "plus de place (disque)";
    QTest::newRow("not an exception class") << 3 << "Exception inconnue.";
}

void ApplicationTest::failuresOfEventHandlersAreShown()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    BoxWatcher box;
    deliverFailure([kind] {
        switch (kind) {
        case 0:
            throw bus::EOverflow();
        case 1:
            throw std::bad_alloc();
        case 2:
            throw std::runtime_error("plus de place (disque)");
        default:
            throw 42;
        }
    });
    QVERIFY(box.seen);
    QCOMPARE(box.caption, kTitle);
    QCOMPARE(box.text, shown);
    QCOMPARE(box.icon, platform::MessageBox::Icon::Stop);
}

void ApplicationTest::theLoopGoesOnAfterAFailure()
{
    Thrower thrower;
    int delivered = 0;
    // delivered counts every call, so reaching 2 proves that the second event arrived after the
    // first one failed.
    thrower.failure = [&delivered] {
        if (++delivered == 1)
            throw bus::EZeroDivide();
    };
    BoxWatcher box;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // QTRY_COMPARE runs the event loop until both posted events are delivered or the timeout
    // passes.
    QTRY_COMPARE(delivered, 2);
    QVERIFY(box.seen);
}

void ApplicationTest::mouseGrabIsReleasedAndFocusComesBack()
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    second->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus is put on the second field so the test can show that it returns there, not to the
    // first field or to nothing.
    second->setFocus();
    QCOMPARE(QApplication::focusWidget(), second);

    bool grabbed = false;
    BoxWatcher box;
    deliverFailure([first, &grabbed] {
        first->grabMouse();
        // Checked inside the handler, so a true value means the grab was held when the failure was
        // thrown.
        grabbed = QWidget::mouseGrabber() == first;
        throw bus::EZeroDivide();
    });
    QVERIFY(box.seen);
    QVERIFY(grabbed);
    // While the box is shown, no widget may still hold the mouse.
    QCOMPARE(box.mouseGrabber, nullptr);
    // After the box closes, the window must become active again, with focus back on the field that
    // had it.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), second);
}

void ApplicationTest::recorderTakesTheBoxes()
{
    Recorder recorder;
    // From here on, boxes go to the recorder instead of to the screen.
    platform::Application->SetBoxes(&recorder);
    platform::ShowMessage(QStringLiteral("Manque paramètres"));
    deliverFailure([] { throw bus::EZeroDivide(); });
    // The whole message, past a NUL byte of the quoted text, and its period.
    deliverFailure([] { throw bus::EConvertError::invalidFloat(std::string_view("7\0x", 3)); });
    // Cleared before the recorder goes out of scope at the end of the test.
    platform::Application->SetBoxes(nullptr);
    // The entries come in call order: the message, then the two failures, each with the period
    // rule applied.
    QCOMPARE(recorder.shown,
             (QStringList{"message|application_test|Manque paramètres",
                          "error|application_test|Division par zéro en virgule flottante.",
                          QStringLiteral("error|application_test|'7") + QChar(0) +
                              "x' n'est pas une valeur en virgule flottante correcte."}));
}

void ApplicationTest::failuresOfSlotsStayInTheSlot()
{
    // The failure is shown while the click is emitted, and nothing unwinds through the button.
    Recorder recorder;
    platform::Application->SetBoxes(&recorder);
    QPushButton button;
    // RunHandler runs the slot body; the test expects the failure to be caught and shown inside
    // it, during the emission of the click.
    QObject::connect(&button, &QPushButton::clicked,
                     [] { platform::RunHandler([] { throw bus::EZeroDivide(); }); });
    bool escaped = false;
    // The try catches anything that escapes the signal emission; escaped must stay false.
    try {
        button.click();
    } catch (...) {
        escaped = true;
    }
    platform::Application->SetBoxes(nullptr);
    QVERIFY(!escaped);
    QCOMPARE(recorder.shown,
             QStringList{"error|application_test|Division par zéro en virgule flottante."});
}

void ApplicationTest::startUpHook()
{
    platform::Application->Initialize(); // nothing set: nothing happens
    // The variable's value becomes the message of the exception that Initialize throws.
    qputenv("MBUSPLAN_STARTUP_FAILURE", "Échec du démarrage");
    try {
        platform::Application->Initialize();
        // Reached only if Initialize did not throw.
        QFAIL("no failure");
    } catch (const bus::Exception &e) {
        QCOMPARE(QString::fromStdString(e.Message()), QStringLiteral("Échec du démarrage"));
    }
    // Removed so the variable does not stay set for the rest of the process.
    qunsetenv("MBUSPLAN_STARTUP_FAILURE");
}

void ApplicationTest::createForm()
{
    FailingForm *failing = nullptr;
    QVERIFY_THROWS_EXCEPTION(bus::EOverflow, platform::Application->CreateForm(failing));
    // A form whose construction fails must leave the out-pointer untouched and must not become the
    // main form.
    QCOMPARE(failing, nullptr);
    QCOMPARE(platform::Application->MainForm(), nullptr);

    platform::TForm *first = nullptr;
    platform::TForm *second = nullptr;
    platform::Application->CreateForm(first);
    platform::Application->CreateForm(second);
    QVERIFY(first != nullptr && second != nullptr && first != second);
    // The first form created becomes the main form, and the second does not replace it.
    QCOMPARE(platform::Application->MainForm(), first);
}

void ApplicationTest::separatorFollowsTheLocale_data()
{
    QTest::addColumn<QByteArray>("all");
    QTest::addColumn<QByteArray>("numeric");
    QTest::addColumn<char>("separator");
    // An empty value sets the variable to an empty string, which these rows treat as not set: a
    // German LC_ALL with an empty LC_NUMERIC still gives ','.
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << QByteArray() << ',';
    QTest::newRow("English") << QByteArray("en_US.UTF-8") << QByteArray() << '.';
    QTest::newRow("French numbers only") << QByteArray() << QByteArray("fr_FR") << ',';
    // LC_ALL takes precedence over LC_NUMERIC, so "C" gives '.' even with a French LC_NUMERIC.
    QTest::newRow("LC_ALL before LC_NUMERIC") << QByteArray("C") << QByteArray("fr_FR") << '.';
}

void ApplicationTest::separatorFollowsTheLocale()
{
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, numeric);
    QFETCH(char, separator);
    // Saved so the environment can be restored before the comparison, which returns from the test
    // on failure.
    const QByteArray savedAll = qgetenv("LC_ALL");
    const QByteArray savedNumeric = qgetenv("LC_NUMERIC");
    qputenv("LC_ALL", all);
    qputenv("LC_NUMERIC", numeric);
    QEvent change(QEvent::LocaleChange);
    // The LocaleChange event sent to the application is what prompts it to read the separator
    // again from the environment.
    QCoreApplication::sendEvent(qApp, &change);
    const char seen = platform::Application->DecimalSeparator();
    qputenv("LC_ALL", savedAll);
    qputenv("LC_NUMERIC", savedNumeric);
    // A second LocaleChange after restoring, so later tests see the original separator again.
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(seen, separator);
}

void ApplicationTest::icons_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("extent");
    QTest::newRow("32 x 32") << "mainicon-32.xpm" << 32;
    QTest::newRow("16 x 16") << "mainicon-16.xpm" << 16;
}

void ApplicationTest::icons()
{
    QFETCH(QString, file);
    QFETCH(int, extent);
    // MBUS_ICON_DIR is a string macro joined to the file name at compile time.
    const QImage image(QStringLiteral(MBUS_ICON_DIR "/") + file);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(extent, extent));
    // Fully transparent pixels are skipped, so only the colours actually drawn are counted.
    QSet<QRgb> colours;
    for (int y = 0; y < extent; ++y)
        for (int x = 0; x < extent; ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                colours.insert(image.pixel(x, y));
    // The icon must use between 4 and 16 distinct opaque colours.
    QVERIFY(colours.size() >= 4);
    QVERIFY(colours.size() <= 16);
}

int main(int argc, char *argv[])
{
    // The tests run under the program's own application object, so its event handling and boxes
    // are what get tested.
    platform::TApplication application(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
