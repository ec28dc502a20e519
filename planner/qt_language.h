#pragma once
// The plant window speaks German whatever the locale, Qt's own words too: the file and print
// dialogs, a box's buttons, the command line's help. They come from Debian's
// qt6-translations-l10n (qtbase_de.qm in Qt's translations folder).

class QCoreApplication;

namespace planner {

// Installs Qt's German words on the application, which owns them from then on. False where
// they are not installed: Qt's English words then stand.
bool installQtGerman(QCoreApplication &application);

} // namespace planner
