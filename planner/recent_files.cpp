/*
 * Keeps the recent list in WindowSettings, read afresh on each call, and rebuilds the Zuletzt
 * geöffnet menu from it.
 */
#include "planner/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace planner {

void RecentFiles::remember(const QString &path)
{
    QStringList recent = paths();
    // Removing first keeps each path once: opening the third of eight again moves it to the front,
    // and the list stays at eight.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kMost)
        recent.removeLast();
    m_settings.setRecentFiles(recent);
}

void RecentFiles::fillMenu(QMenu &menu, const std::function<void(const QString &path)> &open) const
{
    menu.clear();
    // Two files of one name: the tool tip tells them apart by their folders.
    menu.setToolTipsVisible(true);
    const QStringList recent = paths();
    if (recent.isEmpty()) {
        menu.addAction(QStringLiteral("(keine)"))->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        QString name = QFileInfo(path).fileName();
        // A single & would be read as a mnemonic marker and vanish; && shows one ampersand.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *entry = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        entry->setToolTip(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        entry->setStatusTip(QDir::toNativeSeparators(path));
        // The path is captured by value; the action belongs to the menu and goes with its next
        // clear().
        QObject::connect(entry, &QAction::triggered, &menu, [open, path] { open(path); });
    }
}

} // namespace planner
