#pragma once
// What the form's first page names beside the plan (draw::FormTrace): the project, the site,
// the planner and the revision, as the planner enters them in the window.
//
// The window keeps them with the plant file's name, in QSettings: the plant file has no place
// for them (each of its rows is a segment, and a column of its own would repeat them in every
// row), and a plant opened again next week is exported for the same project, its revision where
// the planner left it. A new plant keeps them in the window until it is saved, and then under
// its name; Speichern unter carries them to the new name.

#include <string>

#include <QString>

namespace planner {

struct FormFields {
    std::string project, site, planner, revision;

    bool operator==(const FormFields &) const = default;
};

// The fields kept for the plant file at path (an absolute path); none where nothing is kept or
// the path is empty.
FormFields loadFormFields(const QString &path);
// Keeps them for the file; empty fields forget what was kept for it.
void storeFormFields(const QString &path, const FormFields &fields);

} // namespace planner
