#pragma once
// A Prompter (planner/prompter.h) for the tests: it records what the window tells, answers the
// unsaved-changes question and the file dialogs as the test sets them, and never blocks.

#include <deque>
#include <vector>

#include "planner/prompter.h"

namespace testing_support {

class RecordingPrompter final : public planner::Prompter {
public:
    struct Told {
        QMessageBox::Icon icon;
        QString text;
        QString details;
    };
    std::vector<Told> told;
    std::vector<QString> askedUnsaved;
    Unsaved unsavedAnswer = Unsaved::Cancel;
    std::deque<QString> fileNames;  // the answers of the file dialogs, in turn; then empty
    std::vector<QString> suggested; // the names the save dialogs offered

    Unsaved askUnsaved(QWidget *, const QString &name) override
    {
        askedUnsaved.push_back(name);
        return unsavedAnswer;
    }
    void tell(QWidget *, QMessageBox::Icon icon, const QString &text,
              const QString &details) override
    {
        told.push_back({icon, text, details});
    }
    QString openFileName(QWidget *, const QString &) override { return next(); }
    QString saveFileName(QWidget *, const QString &, const QString &path, const QString &) override
    {
        suggested.push_back(path);
        return next();
    }

private:
    QString next()
    {
        if (fileNames.empty())
            return {};
        QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
};

} // namespace testing_support
