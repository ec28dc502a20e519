#pragma once
// Datei > Zuletzt geöffnet: the plant files opened or saved last, newest first, kept in the
// window's settings (planner/window_settings.h).
//   remember("/p/b.csv") on {"/p/a.csv", "/p/b.csv"} -> {"/p/b.csv", "/p/a.csv"}

#include <functional>

#include <QStringList>

#include "planner/window_settings.h"

class QMenu;

namespace planner {

class RecentFiles {
public:
    static constexpr int kMost = 8;

    explicit RecentFiles(WindowSettings settings = {}) : m_settings(settings) {}

    // Newest first, each once, at most kMost.
    QStringList paths() const { return m_settings.recentFiles(); }
    // Puts the path first, where it was not there already; the oldest beyond kMost go.
    void remember(const QString &path);
    // The menu's entries, "&1 anlage.csv" with its path as the tool tip, each opening its file
    // through open; "(keine)", not enabled, where none is kept.
    void fillMenu(QMenu &menu, const std::function<void(const QString &path)> &open) const;

private:
    WindowSettings m_settings;
};

} // namespace planner
