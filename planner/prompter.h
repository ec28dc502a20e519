#pragma once
// What the plant window asks the user and tells them, behind one seam: the real dialogs in the
// program, a recorder in the tests. Every text is shown as plain text, never as rich text:
// file names and cells come from outside.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace planner {

class Prompter {
public:
    enum class Unsaved { Save, Discard, Cancel };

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
};

// The real dialogs: message boxes with German buttons, Qt's file dialogs.
class DialogPrompter final : public Prompter {
public:
    Unsaved askUnsaved(QWidget *parent, const QString &name) override;
    void tell(QWidget *parent, QMessageBox::Icon icon, const QString &text,
              const QString &details) override;
    QString openFileName(QWidget *parent, const QString &folder) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &path,
                         const QString &filter) override;
};

// The files the open dialog offers: every format plan::PlantFile reads.
QString plantFileFilter();

} // namespace planner
