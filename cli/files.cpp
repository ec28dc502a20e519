#include "cli/files.h"

#include <cctype>
#include <cstring>

#include <QGuiApplication>

#include "cli/command.h"
#include "cli/exit_status.h"
#include "plan/write_file.h"

namespace cli {

namespace {

// Painting needs a QGuiApplication, but no display: unless the user names a platform, the
// offscreen one draws into files on any machine.
void startGuiApplication()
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
    static int argc = 1;
    static QGuiApplication app(argc, argv);
}

} // namespace

int writeDrawnFile(const std::string &path, const std::function<bool(QIODevice &)> &draw)
{
    startGuiApplication();
    if (const int error = plan::writeFile(path, draw); error != 0)
        return failure("cannot write " + path + ": " + std::strerror(error));
    return kExitDone;
}

std::string suffixOf(const std::string &name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return {};
    std::string suffix = name.substr(dot + 1);
    for (char &c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix;
}

} // namespace cli
