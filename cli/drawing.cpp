#include "cli/drawing.h"

#include <QGuiApplication>

namespace cli {

namespace {

char kName[] = "mbuscalc";
char *kArguments[] = {kName, nullptr};
int kArgumentCount = 1;

} // namespace

Drawing::Drawing()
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
    m_application = std::make_unique<QGuiApplication>(kArgumentCount, kArguments);
}

Drawing::~Drawing() = default;

} // namespace cli
