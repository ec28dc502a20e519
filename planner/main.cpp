// mbusplant: planning a whole M-Bus plant in a window.

#include <utility>

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include "generated/version.h"
#include "planner/catalogue.h"
#include "planner/plant_window.h"
#include "planner/qt_language.h"

namespace {

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("M-Bus-Anlagen planen"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("eine Anlagendatei (CSV, .xlsx oder .ods), die geöffnet wird"));
}

// --help and --version are answered, and the process ended, before the window's application
// exists, so that they need no display.
void answerHelpAndVersion(int argc, char *argv[])
{
    QCoreApplication core(argc, argv);
    planner::installQtGerman(core);
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(QCoreApplication::arguments()))
        return; // a wrong option is told once the application stands, as Qt's own are known
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp();
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setOrganizationName(QStringLiteral("mbusplan"));
    QApplication::setApplicationName(QStringLiteral("mbusplant"));
    QApplication::setApplicationVersion(
        QString::fromLatin1(mbusplan::kVersion.data(), qsizetype(mbusplan::kVersion.size())));
    answerHelpAndVersion(argc, argv);

    QApplication application(argc, argv);
    planner::installQtGerman(application);
    QApplication::setApplicationDisplayName(QStringLiteral("M-Bus Anlagenplanung"));
    QApplication::setDesktopFileName(QStringLiteral("mbusplant"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("mbusplant"),
                                                 QIcon(QStringLiteral(":/icons/mbusplant.png"))));

    QCommandLineParser parser;
    describe(parser);
    parser.process(application);

    // The catalogues are loaded once, for the program's life; its window says what was wrong
    // with the user's files.
    planner::CatalogueInForce catalogues = planner::loadCatalogueInForce(plan::catalogueSources());
    catalogues.masters = planner::loadMastersInForce(plan::masterCatalogueSources());
    planner::PlantWindow window(
        std::make_shared<const planner::CatalogueInForce>(std::move(catalogues)));
    window.show();
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        window.openFile(files.front());
    return QApplication::exec();
}
