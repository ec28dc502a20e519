#pragma once
// The one-page segment report: inputs, both pages' results, the limiting rule at each rate,
// the chart, and the rules used, in German, as a PDF.

#include <string>

#include <QString>

namespace plan {

struct ReportRequest {
    std::string resistance; // the texts as a field would hold them
    std::string capacitance;
    std::string meters; // N for the length page
    std::string length; // L for the count page
    char separator = '.';
};

// Writes the report to fileName (A4, one page). False with a reason when the file cannot be
// written. Failed computations are printed with their message, never left out.
bool writeReport(const ReportRequest &request, const QString &fileName, QString *error);

} // namespace plan
