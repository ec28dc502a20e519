// The plant window with one bus of 1,000 segments beside 9,000 lone ones: one N of the bus typed
// to the repaint of the table and the plant's verdict (the bus judged again, every row of it
// given its verdict), and the same edit to the repaint of the detail, which shows the bus's
// diagram, once where the diagram lies below what the detail's scroll area shows and once with
// the diagram scrolled into view. Each repaint is synchronous (QWidget::repaint), so the clock
// stops when the pixels are drawn. On the X server when DISPLAY is set, otherwise on Qt's offscreen
// platform.
//
//   build/bin/bus_edit_bench [--benchmark_repetitions=5]

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>

#include <QApplication>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "planner/bus_diagram_widget.h"
#include "planner/plant_model.h"
#include "planner/plant_summary.h"
#include "planner/plant_window.h"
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

struct Fixture {
    QTemporaryDir folder;
    planner::PlantWindow window;
    QString path = writePlant(folder, window.model().separator());

    Fixture()
    {
        window.resize(1280, 800);
        window.openFile(path);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the plant window was never shown");
    }
};

std::unique_ptr<Fixture> shown;

Fixture &fixture()
{
    if (!shown)
        shown = std::make_unique<Fixture>();
    return *shown;
}

// A floor run in the middle of the bus: its row, ten rows a segment of the bus.
QModelIndex busCell(planner::PlantModel &model)
{
    return model.index((kBusSegments / 2 + 1) * (1 + kLoneSegments / kBusSegments), 3); // N
}

// The edit alone: the row and its bus judged, without a repaint.
void busEditJudged(benchmark::State &state)
{
    Fixture &f = fixture();
    planner::PlantModel &model = f.window.model();
    const QModelIndex cell = busCell(model);
    bool odd = false;
    for (auto _ : state)
        model.setData(cell, (odd = !odd) ? QStringLiteral("3") : QStringLiteral("1"));
    QCoreApplication::processEvents();
}

enum class Shown { Table, Detail, Diagram };

template <Shown shown> void busEditToRepaint(benchmark::State &state)
{
    Fixture &f = fixture();
    planner::PlantModel &model = f.window.model();
    QTableView &table = f.window.table();
    const QModelIndex cell = busCell(model);
    if (!model.judged(cell.row()).bus || model.judged(cell.row()).status != bus::Status::Ok)
        qFatal("the edited row is no row of a bus that is judged");
    table.setCurrentIndex(cell);
    table.scrollTo(cell);
    QCoreApplication::processEvents();
    auto *detailArea = f.window.findChild<QScrollArea *>(QStringLiteral("detailArea"));
    if (shown == Shown::Diagram)
        detailArea->ensureWidgetVisible(f.window.detail().busDiagram(), 0, 0);
    else
        detailArea->ensureVisible(0, 0);
    QCoreApplication::processEvents();
    bool odd = false;
    double longest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        model.setData(cell, (odd = !odd) ? QStringLiteral("3") : QStringLiteral("1"));
        f.window.summary().repaint();
        table.viewport()->repaint();
        if (shown != Shown::Table) {
            // The detail follows from the event loop: its bus judged once more and drawn.
            QCoreApplication::processEvents();
            f.window.detail().repaint();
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
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "de_DE.UTF-8");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shown.reset();
    return 0;
}
