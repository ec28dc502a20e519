#pragma once
// What the plant window keeps between runs, in one place: QSettings in the XDG config folder
// (~/.config/mbusplan/mbusplant.conf), each setting under a key of its own:
//   window/geometry, window/splitter   the window's size and place, the split of table and detail
//   window/detailShown                 whether the segment's detail is shown (by default it is)
//   window/fileDialog                  the size the file dialogs were last left at
//   lastFolder                         where the file dialogs open
//   recentFiles                        Datei > Zuletzt geöffnet (planner/recent_files.h)
//   decimalSeparator                   "" (the locale's), "," or "."
//   plan/...                           the plan command's options (planner/plan_settings.h)
//   form/<file>                        the form's fields of each plant file (planner/form_fields.h)
// Each call reads or writes QSettings at once, so that two windows see what the other kept.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include "planner/form_fields.h"
#include "planner/plan_settings.h"

namespace planner {

class WindowSettings {
public:
    QByteArray geometry() const;
    void setGeometry(const QByteArray &geometry);
    QByteArray splitterState() const;
    void setSplitterState(const QByteArray &state);
    bool detailShown() const;
    void setDetailShown(bool shown);
    // An invalid size where none is kept.
    QSize fileDialogSize() const;
    void setFileDialogSize(const QSize &size);

    // The home folder where none is kept.
    QString lastFolder() const;
    void setLastFolder(const QString &folder);

    QStringList recentFiles() const;
    void setRecentFiles(const QStringList &paths);

    // The choice of the Dezimaltrennzeichen menu: "" for the locale's, or "," or ".".
    QString separatorChoice() const;
    void setSeparatorChoice(const QString &choice);
    // The separator the choice stands for: ',' or '.', or the locale's where the choice is "" (or
    // anything else).
    char separator() const;

    PlanSettings plan() const { return loadPlanSettings(); }
    void setPlan(const PlanSettings &settings) { storePlanSettings(settings); }
    FormFields formFields(const QString &path) const { return loadFormFields(path); }
    void setFormFields(const QString &path, const FormFields &fields)
    {
        storeFormFields(path, fields);
    }
};

} // namespace planner
