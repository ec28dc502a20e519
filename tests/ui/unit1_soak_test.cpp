// The fixed window soaked: random typing and pasting into its four inputs and clicks on both
// pages' buttons (a fixed seed and a fixed count, so that it takes the same time every run).
// After every click each result field of both pages is checked against the core: the page's
// run on the texts the fields held (plan::answerPage), written where the run reached, the
// earlier text kept where it did not, nothing changed for a missing input; and the box that
// the run asks for, with its message, and no other.

#include <map>
#include <random>
#include <string>

#include <QClipboard>
#include <QTest>

#include "bus/pages.h"
#include "plan/page_answer.h"
#include "platform/application.h"
#include "tests/support/box_watcher.h"
#include "ui/unit1.h"

using testing_support::BoxWatcher;

namespace {

const char *const kInputs[] = {"Edit1", "Edit2", "Edit3", "Edit18"};

// Texts a user types or pastes: numbers of both pages' ranges, texts with the wrong
// separator, junk, and nothing.
const char *const kTexts[] = {"75",  "50",  "2",   "0,5", "120",  "0",     "-5",   "1e3",
                              "1.5", "abc", "$1F", "250", "13,7", "99999", "1E-3", "0x10",
                              "",    " 7",  "7 ",  "-0",  "3,75", "1000",  "x,y",  "1e4000"};

} // namespace

class Unit1SoakTest : public QObject {
    Q_OBJECT

private slots:
    void randomTypingPastingAndClicks();
};

void Unit1SoakTest::randomTypingPastingAndClicks()
{
    ui::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const auto edit = [&](std::string_view name) {
        return form.findChild<platform::TEdit *>(QString::fromLatin1(name.data(), name.size()));
    };
    // What each result field should hold, as the core's runs wrote it.
    std::map<std::string_view, std::string> expected;
    std::mt19937 random(1);
    const auto text = [&] { return QString::fromUtf8(kTexts[random() % std::size(kTexts)]); };
    int boxes = 0;
    for (int step = 0; step < 800; ++step) {
        platform::TEdit *field = edit(kInputs[random() % std::size(kInputs)]);
        switch (random() % 5) {
        case 0: // typed over
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, text());
            break;
        case 1: // typed on at the end
            field->setFocus();
            field->end(false);
            QTest::keyClicks(field, text().left(2));
            break;
        case 2: // pasted over, as from another program
            QGuiApplication::clipboard()->setText(text());
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            break;
        default: { // a click on one page's button
            const bus::PageDescription &page =
                random() % 2 == 0 ? bus::kLengthPage : bus::kCountPage;
            const bool length = &page == &bus::kLengthPage;
            const std::string r = edit("Edit1")->Text().toStdString();
            const std::string c = edit("Edit2")->Text().toStdString();
            const std::string third = edit(page.inputs[2].name)->Text().toStdString();
            const plan::PageAnswer answer = plan::answerPage(page, {r, c, third}, ',');
            form.PageControl1->setCurrentIndex(length ? 0 : 1);
            BoxWatcher box;
            QTest::mouseClick(length ? form.Button1 : form.Button2, Qt::LeftButton);
            for (std::size_t i = 0; i < answer.written(); ++i)
                expected[page.results[i].name] = answer.text(i);
            const bool failed = answer.outcome().status != bus::Status::Ok;
            QCOMPARE(box.seen, failed);
            if (failed) {
                QCOMPARE(box.text, QString::fromStdString(answer.outcome().message));
                ++boxes;
            }
            for (const bus::PageDescription *each : bus::kPages)
                for (const bus::ResultField &result : each->results)
                    QCOMPARE(edit(result.name)->Text().toStdString(), expected[result.name]);
        }
        }
    }
    // Both kinds of click came often: some ran through, some stopped with a box.
    QVERIFY(boxes > 30);
    QCOMPARE(expected.size(), std::size(bus::kLengthResults) + std::size(bus::kCountResults));
}

int main(int argc, char *argv[])
{
    qputenv("LC_ALL", "de_DE.UTF-8");
    platform::TApplication application(argc, argv);
    Unit1SoakTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "unit1_soak_test.moc"
