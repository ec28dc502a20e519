/*
 * Keeps the form's four fields for each plant file in QSettings and reads them back. They are
 * stored as a string list of project, site, planner and revision, under a key made from the file's
 * path.
 */
#include "planner/form_fields.h"

#include <QSettings>
#include <QStringList>
#include <QUrl>

namespace planner {

namespace {

// A key of its own for each file: its path without the '/' that QSettings reads as groups.
QString keyFor(const QString &path)
{
    // Percent-encoding turns each '/' into %2F, so /a/b.csv becomes the single key
    // form/%2Fa%2Fb.csv.
    return QStringLiteral("form/") + QString::fromLatin1(QUrl::toPercentEncoding(path));
}

} // namespace

FormFields loadFormFields(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QStringList kept = QSettings().value(keyFor(path)).toStringList();
    // Anything but exactly four kept strings, a missing key included, gives empty fields.
    if (kept.size() != 4)
        return {};
    return {kept[0].toStdString(), kept[1].toStdString(), kept[2].toStdString(),
            kept[3].toStdString()};
}

void storeFormFields(const QString &path, const FormFields &fields)
{
    if (path.isEmpty())
        return;
    QSettings settings;
    // All four empty removes the key instead of storing empty strings, so a later load finds
    // nothing.
    if (fields == FormFields{}) {
        settings.remove(keyFor(path));
        return;
    }
    settings.setValue(keyFor(path), QStringList{QString::fromStdString(fields.project),
                                                QString::fromStdString(fields.site),
                                                QString::fromStdString(fields.planner),
                                                QString::fromStdString(fields.revision)});
}

} // namespace planner
