#include "cli/plan_commands.h"

#include <cstdio>

#include <QGuiApplication>

#include "cli/chart.h"
#include "cli/command_line.h"
#include "cli/report.h"
#include "cli/sweep.h"

namespace cli {

namespace {

// Painting needs a QGuiApplication, but no display: unless the user names a platform, the
// offscreen one draws into files on any machine.
int withGuiApplication(const auto &draw)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform looks for a runtime directory that writing a file never uses; its notice
    // would only clutter a script's error output.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (!message.startsWith(QLatin1String("QStandardPaths: ")))
                previous(type, context, message);
        });
    static char name[] = "mbuscalc";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    QGuiApplication app(argc, argv);
    QString error;
    if (!draw(&error)) {
        std::fprintf(stderr, "mbuscalc: %s\n", error.toLocal8Bit().constData());
        return kExitFailure;
    }
    return kExitDone;
}

} // namespace

int runSweep(Page page, const std::string &resistance, const std::string &capacitance,
             const DecimalRange &range, char separator)
{
    if (!writeSweep(page, resistance, capacitance, range, separator, stdout)) {
        std::fputs("mbuscalc: writing failed\n", stderr);
        return kExitFailure;
    }
    return kExitDone;
}

int runChart(const std::string &resistance, const std::string &capacitance, int metersMax,
             std::optional<int> marker, const QString &output, char separator)
{
    return withGuiApplication([&](QString *error) {
        return writeChart(chartData(resistance, capacitance, separator, metersMax, marker), output,
                          error);
    });
}

int runReport(const std::string &resistance, const std::string &capacitance,
              const std::string &meters, const std::string &length, const QString &output,
              char separator)
{
    return withGuiApplication([&](QString *error) {
        return writeReport({resistance, capacitance, meters, length, separator}, output, error);
    });
}

} // namespace cli
