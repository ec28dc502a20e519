/*
 * Loads Qt's own German words (qtbase, for German in Germany, from Qt's translations folder) into
 * a translator the application owns; where loading fails the translator is deleted and false
 * returned, otherwise installTranslator's result.
 */
#include "planner/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace planner {

bool installQtGerman(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace planner
