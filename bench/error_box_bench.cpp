// From the click on "Berechnen" to the error box on the screen, for a rejected text of 10^4,
// 10^5 and 10^6 characters in Edit1: one word without a break (the worst case for word
// wrapping) and the same length in words. The clock starts before the mouse press and stops
// once the box has been painted. stall_ms is the longest the event loop then went without
// coming round in the second the box stays open: whether the window answers while Qt lays out
// the rest of the text. On the X server when DISPLAY is set, otherwise on Qt's offscreen
// platform.
//
//   build/bin/error_box_bench [--benchmark_repetitions=5]

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "platform/application.h"
#include "platform/message_box.h"
#include "ui/unit1.h"

namespace {

using Clock = std::chrono::steady_clock;

// Junk that no conversion accepts: letters and digits without a break (nothing in it allows a
// line break), or with a space after every eighth character.
QString junk(qsizetype length, bool words)
{
    static const QString kAlphabet = QStringLiteral("x7qZk3RuvWg8MjYb0oea5LpnH2ct");
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        text += words && i % 9 == 8 ? QLatin1Char(' ') : kAlphabet.at(i % kAlphabet.size());
    return text;
}

// Notes when the error box has been painted for the first time, then keeps it open for a
// second, the while Qt lays out the rest of a long text, and notes the longest time the event
// loop did not come round (a timer asks every 5 ms); then closes it.
class BoxPainted final : public QObject {
public:
    BoxPainted() { qApp->installEventFilter(this); }
    ~BoxPainted() override { qApp->removeEventFilter(this); }
    BoxPainted(const BoxPainted &) = delete;
    BoxPainted &operator=(const BoxPainted &) = delete;

    std::optional<Clock::time_point> at;
    std::chrono::duration<double, std::milli> longestStall{0};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_box != nullptr || !watched->isWidgetType())
            return false;
        m_box = qobject_cast<platform::MessageBox *>(static_cast<QWidget *>(watched)->window());
        if (m_box == nullptr)
            return false;
        // A zero timer runs once the paint in progress, the whole box's, is done.
        QTimer::singleShot(0, m_box, [this] {
            at = Clock::now();
            m_ticks.setInterval(5);
            connect(&m_ticks, &QTimer::timeout, this, &BoxPainted::tick);
            m_lastTick = *at;
            m_ticks.start();
        });
        return false;
    }

private:
    void tick()
    {
        const Clock::time_point now = Clock::now();
        longestStall =
            std::max<std::chrono::duration<double, std::milli>>(longestStall, now - m_lastTick);
        m_lastTick = now;
        if (now - *at >= std::chrono::seconds(1)) {
            m_ticks.stop();
            m_box->accept();
        }
    }

    platform::MessageBox *m_box = nullptr;
    QTimer m_ticks;
    Clock::time_point m_lastTick;
};

void ClickToErrorBox(benchmark::State &state)
{
    const QString text = junk(state.range(0), state.range(1) != 0);
    ui::TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("the window was not shown");
        return;
    }
    double longestStall = 0;
    for (auto _ : state) {
        // As after a paste: the text in Edit1, which has the focus, and the window painted.
        form.Edit1->SetText(text);
        form.Edit1->setFocus();
        QApplication::processEvents();
        BoxPainted painted;
        const Clock::time_point start = Clock::now();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        if (!painted.at) {
            state.SkipWithError("no error box");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*painted.at - start).count());
        longestStall = std::max(longestStall, painted.longestStall.count());
    }
    state.counters["stall_ms"] = longestStall;
}
BENCHMARK(ClickToErrorBox)
    ->ArgNames({"chars", "words"})
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
