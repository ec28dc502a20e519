#pragma once
// A Prompter (planner/prompter.h) for the tests: it records what the window tells, answers the
// unsaved-changes question and the file dialogs as the test sets them, and never blocks.

#include <deque>
#include <optional>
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
    std::deque<QString> fileNames;    // the answers of the file dialogs, in turn; then empty
    std::vector<QString> suggested;   // the names the save dialogs offered
    std::vector<QString> askedRecode; // "name as encoding"
    Recode recodeAnswer = Recode::Cancel;
    std::vector<QString> askedDropLines; // the names
    Recode dropLinesAnswer = Recode::Cancel;
    // The answers of the settings' dialogs: nullopt cancels.
    std::optional<std::optional<std::int32_t>> unitLoadsAnswer;
    std::optional<QString> faultAnswer; // none: cancelled
    std::vector<std::optional<std::int32_t>> unitLoadsOffered;
    std::optional<planner::FormFields> formFieldsAnswer;
    std::vector<planner::FormFields> formFieldsOffered;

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

    Recode askRecode(QWidget *, const QString &name, const QString &encoding) override
    {
        askedRecode.push_back(name + " as " + encoding);
        return recodeAnswer;
    }
    Recode askDropLines(QWidget *, const QString &name) override
    {
        askedDropLines.push_back(name);
        return dropLinesAnswer;
    }
    bool askMasterUnitLoads(QWidget *, std::optional<std::int32_t> &unitLoads) override
    {
        unitLoadsOffered.push_back(unitLoads);
        if (!unitLoadsAnswer)
            return false;
        unitLoads = *unitLoadsAnswer;
        return true;
    }
    bool askFaultCurrent(QWidget *, QString &faultMa, QChar) override
    {
        if (!faultAnswer)
            return false;
        faultMa = *faultAnswer;
        return true;
    }
    bool askFormFields(QWidget *, planner::FormFields &fields) override
    {
        formFieldsOffered.push_back(fields);
        if (!formFieldsAnswer)
            return false;
        fields = *formFieldsAnswer;
        return true;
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
