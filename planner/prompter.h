#pragma once
// What the plant window asks the user and tells them, behind one seam: the real dialogs in the
// program, a recorder in the tests. Every text is shown as plain text, never as rich text:
// file names and cells come from outside.

#include <cstdint>
#include <optional>

#include <QMessageBox>
#include <QString>

#include "planner/form_fields.h"
#include "planner/window_settings.h"

class QFileDialog;
class QWidget;

namespace planner {

class Prompter {
public:
    enum class Unsaved { Save, Discard, Cancel };
    enum class Recode { Overwrite, SaveAs, Cancel };

    virtual ~Prompter() = default;
    // Whether to save the unsaved changes of the plant named name first.
    virtual Unsaved askUnsaved(QWidget *parent, const QString &name) = 0;
    // A box with a text and, where given, details (one a line).
    virtual void tell(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                      const QString &details = {}) = 0;
    // A file to open, or to save to; empty where the user cancels.
    virtual QString openFileName(QWidget *parent, const QString &folder) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &path,
                                 const QString &filter) = 0;
    // Whether to write over the file named name, read in another encoding (encoding, e.g.
    // "Windows-1252"), in UTF-8; or to save it under another name.
    virtual Recode askRecode(QWidget *parent, const QString &name, const QString &encoding) = 0;
    // Whether to write over the file named name, which did not open whole (lines that could not
    // be read are not in the plant, and writing over it drops them); or to save it under another
    // name. The answers as askRecode's.
    virtual Recode askDropLines(QWidget *parent, const QString &name) = 0;
    // The master's unit loads for the segments without their own, offered as they are (none:
    // no limit); false, and unitLoads as it was, where the user cancels.
    virtual bool askMasterUnitLoads(QWidget *parent, std::optional<std::int32_t> &unitLoads) = 0;
    // The current of one shorted slave, mA, as a decimal from 0 with the separator given;
    // offered as it is (empty: none). False, and the text as it was, on cancel.
    virtual bool askFaultCurrent(QWidget *parent, QString &faultMa, QChar separator) = 0;
    // The form's fields, offered as they are; false, and fields as they were, on cancel.
    virtual bool askFormFields(QWidget *parent, FormFields &fields) = 0;
};

// The real dialogs: message boxes with German buttons, Qt's file dialogs (in their detail view,
// at the size the user left them, at first one that shows their columns).
class DialogPrompter final : public Prompter {
public:
    Unsaved askUnsaved(QWidget *parent, const QString &name) override;
    void tell(QWidget *parent, QMessageBox::Icon icon, const QString &text,
              const QString &details) override;
    QString openFileName(QWidget *parent, const QString &folder) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &path,
                         const QString &filter) override;
    Recode askRecode(QWidget *parent, const QString &name, const QString &encoding) override;
    Recode askDropLines(QWidget *parent, const QString &name) override;
    bool askMasterUnitLoads(QWidget *parent, std::optional<std::int32_t> &unitLoads) override;
    bool askFaultCurrent(QWidget *parent, QString &faultMa, QChar separator) override;
    bool askFormFields(QWidget *parent, FormFields &fields) override;

private:
    // The file the dialog's user chose, empty where they cancelled; the dialog's size kept.
    QString chosenFile(QFileDialog &dialog);

    WindowSettings m_settings;
};

// The largest capacity the master's dialog offers: far beyond the 250 unit loads EN 13757-2
// allows a master, as the command line takes any.
inline constexpr int kMostUnitLoads = 99999;

// The files the open dialog offers: every format plan::PlantFile reads.
QString plantFileFilter();

} // namespace planner
