#pragma once
// The application's title, derived from the program file's name.

#include <QLocale>
#include <QString>

namespace platform {

// Everything up to and including the last '/' dropped, the rest cut at its first '.', every
// character after the first lowered by the locale; the first character keeps its case.
//   titleFromFilePath("/usr/bin/mbusplan", QLocale::c()) -> "mbusplan"
//   titleFromFilePath("/opt/ABC.DEF.EXE", QLocale::c()) -> "Abc"
//   titleFromFilePath("/tmp/x.exe", QLocale::c()) -> "x"
QString titleFromFilePath(const QString &path, const QLocale &locale);

} // namespace platform
