/*
 * Derives a title from a file path: the name before its first period, lowered after its first
 * character.
 */
#include "platform/title.h"

namespace platform {

QString titleFromFilePath(const QString &path, const QLocale &locale)
{
    // With no '/' in the path, lastIndexOf gives -1, so the whole path is kept.
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype period = name.indexOf(QLatin1Char('.'));
    if (period >= 0)
        name.truncate(period);
    if (name.isEmpty())
        return name;
    // The first character may take two UTF-16 units.
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(first) + locale.toLower(name.mid(first));
}

} // namespace platform
