#pragma once
// The program's DecimalSeparator: the decimal symbol of the user's locale.

#include <QLocale>

namespace platform {

// The separator the conversions take for a locale: its decimal symbol when that is exactly
// one ASCII character, otherwise '.'.
//   decimalSeparatorOf(QLocale(QLocale::German)) -> ',',  decimalSeparatorOf(QLocale::c()) -> '.'
char decimalSeparatorOf(const QLocale &locale);

// The separator of the user's numeric locale as it stands now: the locale named by the first
// non-empty of LC_ALL, LC_NUMERIC and LANG (the order Qt's system locale reads them in), or
// "C" when none is set. Reads the environment on every call, so a caller that calls it again
// after a locale change sees the new symbol.
char readDecimalSeparator();

} // namespace platform
