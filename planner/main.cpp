// mbusplant: planning a whole M-Bus plant in a window.

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

#include "generated/version.h"
#include "planner/catalogue.h"
#include "planner/plant_window.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("mbusplan"));
    QApplication::setApplicationName(QStringLiteral("mbusplant"));
    QApplication::setApplicationDisplayName(QStringLiteral("M-Bus Anlagenplanung"));
    QApplication::setApplicationVersion(
        QString::fromLatin1(mbusplan::kVersion.data(), qsizetype(mbusplan::kVersion.size())));
    QApplication::setDesktopFileName(QStringLiteral("mbusplant"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("mbusplant"),
                                                 QIcon(QStringLiteral(":/icons/mbusplant.png"))));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("M-Bus-Anlagen planen"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("eine Anlagendatei (CSV, .xlsx oder .ods), die geöffnet wird"));
    parser.process(application);

    // The catalogue is loaded once, for the program's life; its window says what was wrong
    // with the user's file.
    planner::PlantWindow window(std::make_shared<const planner::CatalogueInForce>(
        planner::loadCatalogueInForce(plan::catalogueSources())));
    window.show();
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        window.openFile(files.front());
    return QApplication::exec();
}
