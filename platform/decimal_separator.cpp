/*
 * Turns a locale's decimal symbol into one char, falling back to '.' where it is not a single
 * ASCII character, and finds the numeric locale by reading the environment itself on each call.
 */
#include "platform/decimal_separator.h"

#include <QByteArray>
#include <QString>

namespace platform {

char decimalSeparatorOf(const QLocale &locale)
{
    const QString symbol = locale.decimalPoint();
    if (symbol.size() == 1 && symbol.at(0).unicode() < 0x80)
        return static_cast<char>(symbol.at(0).unicode());
    return '.';
}

char readDecimalSeparator()
{
    QByteArray name;
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        name = qgetenv(variable);
        if (!name.isEmpty())
            break;
    }
    // No variable set: the C locale's '.'.
    if (name.isEmpty())
        return '.';
    return decimalSeparatorOf(QLocale(QString::fromLocal8Bit(name)));
}

} // namespace platform
