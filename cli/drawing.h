#pragma once
// What a command that draws (a chart, a report, the plant's form) makes first: Qt's painting
// needs a QGuiApplication, though no display. Unless the user names a platform, the offscreen
// one draws into files on any machine.
//
//   const cli::Drawing drawing;
//   writeDrawnFile("chart.svg", [&](QIODevice &device) { ... });

#include <memory>

class QGuiApplication;

namespace cli {

class Drawing {
public:
    Drawing();
    ~Drawing();
    Drawing(const Drawing &) = delete;
    Drawing &operator=(const Drawing &) = delete;

private:
    std::unique_ptr<QGuiApplication> m_application;
};

} // namespace cli
