// The plant window with one bus of 1,000 segments beside 9,000 lone ones: one N of the bus typed,
// and the event loop run as it runs after a key, until the pixels that show the edit are drawn:
// the table's (the bus judged again, every row of it given its verdict, and the plant's verdict),
// and the detail's, which shows the bus's figures and diagram, once with the figures scrolled
// into the detail's view and once with the diagram. The clock
// stops when the widget that shows the case has been painted; the window paints what the edit
// changed once, as it does for a user. On the X server when DISPLAY is set, otherwise on Qt's
// offscreen platform.
//
//   build/bin/bus_edit_bench [--benchmark_repetitions=5]

#include <algorithm>
#include <chrono>
#include <fstream>
#include <utility>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/plant/shown_plant.h"
#include "planner/bus_diagram_widget.h"
#include "planner/plant_model.h"
#include "planner/plant_summary.h"
#include "planner/segment_detail.h"

namespace {

constexpr int kBusSegments = 1000;
constexpr int kLoneSegments = 9000;

// The bus: a trunk of 100 risers, each with nine floor runs off its far end, every segment a
// few meters; the bus's rows spread over the file among the lone ones. The lengths in the
// window's decimal separator (the locale's, where it has one), so that every row reads.
QString writePlant(const QTemporaryDir &folder, char separator)
{
    const QString path = folder.filePath(QStringLiteral("bus.csv"));
    std::ofstream out(path.toStdString());
    out << "segment;R;C;N;L;bus;parent\n";
    int lone = 0;
    for (int i = 0; i < kBusSegments; ++i) {
        const int riser = i / 10, floor = i % 10;
        if (floor == 0)
            out << 'R' << riser << ";20;50;0;0" << separator << "01;Nord;"
                << (riser == 0 ? "" : "R") << (riser == 0 ? "" : std::to_string(riser - 1)) << '\n';
        else
            out << 'R' << riser << 'E' << floor << ";20;50;1;0" << separator << "002;Nord;R"
                << riser << '\n';
        for (int k = 0; k < kLoneSegments / kBusSegments; ++k, ++lone)
            out << 'S' << lone << ";75;50;" << 1 + lone % 250 << ';' << lone % 4 << separator
                << lone % 10 << ";;\n";
    }
    return path;
}

bench_plant::ShownPlant &fixture()
{
    return bench_plant::shownPlant([](const QTemporaryDir &folder, planner::PlantWindow &window) {
        return writePlant(folder, window.model().separator());
    });
}

// A floor run in the middle of the bus: its row, ten rows a segment of the bus.
QModelIndex busCell(planner::PlantModel &model)
{
    return model.index((kBusSegments / 2 + 1) * (1 + kLoneSegments / kBusSegments), 3); // N
}

// The N to type: another than the cell holds, so that every edit changes the bus.
QString toggled(const planner::PlantModel &model, const QModelIndex &cell)
{
    return model.data(cell).toString() == QStringLiteral("1") ? QStringLiteral("3")
                                                              : QStringLiteral("1");
}

// The edit alone: the row and its bus judged, without a repaint.
void busEditJudged(benchmark::State &state)
{
    bench_plant::ShownPlant &f = fixture();
    planner::PlantModel &model = f.window.model();
    const QModelIndex cell = busCell(model);
    for (auto _ : state)
        model.setData(cell, toggled(model, cell));
    QCoreApplication::processEvents();
}

enum class Shown { Table, Detail, Diagram };

// Tells whether a widget was painted since it was last asked.
class PaintSeen final : public QObject {
public:
    explicit PaintSeen(QWidget *widget) { widget->installEventFilter(this); }
    bool take() { return std::exchange(m_seen, false); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        m_seen = m_seen || event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

template <Shown shown> void busEditToRepaint(benchmark::State &state)
{
    bench_plant::ShownPlant &f = fixture();
    planner::PlantModel &model = f.window.model();
    QTableView &table = f.window.table();
    const QModelIndex cell = busCell(model);
    if (!model.judged(cell.row()).bus || model.judged(cell.row()).status != bus::Status::Ok)
        qFatal("the edited row is no row of a bus that is judged");
    table.setCurrentIndex(cell);
    table.scrollTo(cell);
    QCoreApplication::processEvents();
    // The widget that shows the case, scrolled into the detail's view where it is the detail's.
    QWidget *showing = table.viewport();
    if (shown == Shown::Detail)
        showing = f.window.detail().findChild<QLabel *>(QStringLiteral("busFigures"));
    else if (shown == Shown::Diagram)
        showing = f.window.detail().busDiagram();
    auto *detailArea = f.window.findChild<QScrollArea *>(QStringLiteral("detailArea"));
    if (shown == Shown::Table)
        detailArea->ensureVisible(0, 0);
    else
        detailArea->ensureWidgetVisible(showing, 0, 0);
    QCoreApplication::processEvents();
    PaintSeen painted(showing);
    double longest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        painted.take();
        model.setData(cell, toggled(model, cell));
        QElapsedTimer waited;
        waited.start();
        while (!painted.take()) {
            QCoreApplication::processEvents();
            if (waited.elapsed() > 5000)
                qFatal("the edit was never painted");
        }
        longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    }
    state.counters["longest_ms"] = longest;
    QCoreApplication::processEvents();
}

BENCHMARK(busEditJudged)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(busEditToRepaint, Shown::Table)
    ->Name("busEditToRepaint")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(busEditToRepaint, Shown::Detail)
    ->Name("busEditToRepaintWithDetail")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(busEditToRepaint, Shown::Diagram)
    ->Name("busEditToRepaintWithDiagram")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    return bench_plant::runBenchmarks(argc, argv);
}
