/*
 * Keeps the window's remembered state in QSettings, one key per value. Each call constructs a
 * default QSettings, so the application's organisation and name must be set before any call.
 * Missing keys fall back to per-getter defaults, and separator() resolves the stored choice
 * against the platform's decimal separator.
 */
#include "planner/window_settings.h"

#include <QDir>
#include <QSettings>

#include "platform/decimal_separator.h"

namespace planner {

namespace {

// Keys for the window's layout sit in the "window" group, while the file history and the separator
// sit at the top level.
const QString kGeometry = QStringLiteral("window/geometry");
const QString kSplitter = QStringLiteral("window/splitter");
const QString kDetailShown = QStringLiteral("window/detailShown");
const QString kFileDialog = QStringLiteral("window/fileDialog");
const QString kLastFolder = QStringLiteral("lastFolder");
const QString kRecentFiles = QStringLiteral("recentFiles");
const QString kDecimalSeparator = QStringLiteral("decimalSeparator");

} // namespace

QByteArray WindowSettings::geometry() const
{
    // This is an empty array when no geometry has been saved yet.
    return QSettings().value(kGeometry).toByteArray();
}

void WindowSettings::setGeometry(const QByteArray &geometry)
{
    QSettings().setValue(kGeometry, geometry);
}

QByteArray WindowSettings::splitterState() const
{
    return QSettings().value(kSplitter).toByteArray();
}

void WindowSettings::setSplitterState(const QByteArray &state)
{
    QSettings().setValue(kSplitter, state);
}

bool WindowSettings::detailShown() const
{
    // The detail panel shows by default on the first start.
    return QSettings().value(kDetailShown, true).toBool();
}

void WindowSettings::setDetailShown(bool shown)
{
    QSettings().setValue(kDetailShown, shown);
}

QSize WindowSettings::fileDialogSize() const
{
    // This is an invalid QSize when no size has been saved.
    return QSettings().value(kFileDialog).toSize();
}

void WindowSettings::setFileDialogSize(const QSize &size)
{
    QSettings().setValue(kFileDialog, size);
}

QString WindowSettings::lastFolder() const
{
    // It falls back to the user's home folder before any folder has been remembered.
    return QSettings().value(kLastFolder, QDir::homePath()).toString();
}

void WindowSettings::setLastFolder(const QString &folder)
{
    QSettings().setValue(kLastFolder, folder);
}

QStringList WindowSettings::recentFiles() const
{
    return QSettings().value(kRecentFiles).toStringList();
}

void WindowSettings::setRecentFiles(const QStringList &paths)
{
    QSettings().setValue(kRecentFiles, paths);
}

QString WindowSettings::separatorChoice() const
{
    // This is an empty string when no choice was stored.
    return QSettings().value(kDecimalSeparator).toString();
}

void WindowSettings::setSeparatorChoice(const QString &choice)
{
    QSettings().setValue(kDecimalSeparator, choice);
}

char WindowSettings::separator() const
{
    const QString choice = separatorChoice();
    // Only "," or "." count as an explicit choice. Any other stored text, the empty string
    // included, falls back to the platform's separator. For example, a stored "." returns '.'.
    if (choice == QStringLiteral(",") || choice == QStringLiteral("."))
        return choice.at(0).toLatin1();
    return platform::readDecimalSeparator();
}

} // namespace planner
