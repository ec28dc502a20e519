// The plant window with 10,000 segments of every column the plan reads: opening the plant file
// (read, every row judged, the table reset), one cell edited to the repaint of its row and of the
// plant's verdict, and one page of scrolling to the repaint of the table. Each repaint is
// synchronous (QWidget::repaint), so the clock stops when the pixels are drawn. On the X server
// when DISPLAY is set, otherwise on Qt's offscreen platform.
//
//   build/bin/plant_edit_bench [--benchmark_repetitions=5]

#include <algorithm>
#include <chrono>
#include <fstream>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/plant/shown_plant.h"
#include "planner/plant_model.h"
#include "planner/plant_summary.h"

namespace {

constexpr int kSegments = 10000;

// The plant of bench/plant/run.sh: varied segments, most working at some rate, with every
// column of the plant's own rules (cables by name, masters, meters spread evenly, measured
// values).
QString writePlant(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("plant.csv"));
    std::ofstream out(path.toStdString());
    out << "segment;cable;R;C;N;L;remarks;master_ul;distribution;measured_loop_ohm;"
           "measured_idle_ma;measured_voltage_v\n";
    for (int i = 1; i <= kSegments; ++i) {
        const int r = 20 + i % 140, n = 1 + i % 250;
        out << 'S' << i;
        if (i % 3 == 0)
            out << ";J-Y(St)Y 2x0,8;;;";
        else
            out << ";J-Y(St)Y 2x2x0,8;" << r << ';' << 30 + i % 90 << ';';
        out << n << ';' << i % 4 << ',' << i % 10 << ";Etage " << i % 12 << ';';
        if (i % 4 == 0)
            out << 100 + i % 150;
        out << (i % 2 != 0 ? ";even;" : ";end;");
        if (i % 5 == 0)
            out << r * (i % 4) << ';' << n << ",5;" << i % 9 << ',' << i % 10 << '\n';
        else
            out << ";;\n";
    }
    return path;
}

bench_plant::ShownPlant &fixture()
{
    return bench_plant::shownPlant(
        [](const QTemporaryDir &folder, planner::PlantWindow &) { return writePlant(folder); });
}

void openPlant(benchmark::State &state)
{
    bench_plant::ShownPlant &f = fixture();
    for (auto _ : state) {
        f.window.model().undoStack()->setClean();
        f.window.openFile(f.path);
        f.window.table().viewport()->repaint();
    }
}

void editToRepaint(benchmark::State &state)
{
    bench_plant::ShownPlant &f = fixture();
    planner::PlantModel &model = f.window.model();
    QTableView &table = f.window.table();
    const QModelIndex cell = model.index(kSegments / 2, 4); // N
    table.setCurrentIndex(cell);
    table.scrollTo(cell);
    QCoreApplication::processEvents();
    bool odd = false;
    double longest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        model.setData(cell, (odd = !odd) ? QStringLiteral("260") : QStringLiteral("12"));
        f.window.summary().repaint();
        table.viewport()->repaint();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    }
    state.counters["longest_ms"] = longest;
    // The detail follows from the event loop, after the repaint: not part of the edit's time.
    QCoreApplication::processEvents();
}

void scrollPage(benchmark::State &state)
{
    bench_plant::ShownPlant &f = fixture();
    QScrollBar *bar = f.window.table().verticalScrollBar();
    double longest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        f.window.table().viewport()->repaint();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    }
    state.counters["longest_ms"] = longest;
}

BENCHMARK(openPlant)->Unit(benchmark::kMillisecond);
BENCHMARK(editToRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    return bench_plant::runBenchmarks(argc, argv);
}
