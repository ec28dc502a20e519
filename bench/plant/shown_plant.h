#pragma once
// What the plant window's benchmarks share: the window shown at 1280×800 with a plant file of the
// benchmark's own, made once for all of its cases and gone before the application, and the
// program around the cases (Qt's offscreen platform where no DISPLAY is set, the German locale,
// a configuration folder of its own).

#include <memory>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "planner/plant_window.h"

namespace bench_plant {

struct ShownPlant {
    QTemporaryDir folder;
    planner::PlantWindow window;
    QString path;

    // writePlant(folder, window) writes the plant file into the folder and gives its path.
    template <class WritePlant>
    explicit ShownPlant(WritePlant &&writePlant) : path(writePlant(folder, window))
    {
        window.resize(1280, 800);
        window.openFile(path);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the plant window was never shown");
    }
};

inline std::unique_ptr<ShownPlant> &shownSlot()
{
    static std::unique_ptr<ShownPlant> shown;
    return shown;
}

// The window, shown on the first call.
template <class WritePlant> ShownPlant &shownPlant(WritePlant &&writePlant)
{
    std::unique_ptr<ShownPlant> &shown = shownSlot();
    if (!shown)
        shown = std::make_unique<ShownPlant>(writePlant);
    return *shown;
}

inline int runBenchmarks(int argc, char *argv[])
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
    shownSlot().reset();
    return 0;
}

} // namespace bench_plant
