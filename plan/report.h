#pragma once
// The one-page segment report: inputs, both pages' results, the limiting rule at each rate,
// the chart, and the rules used, in German, as a PDF.

#include <string>

class QIODevice;

namespace plan {

struct ReportRequest {
    std::string resistance; // the texts as a field would hold them
    std::string capacitance;
    std::string meters; // N for the length page
    std::string length; // L for the count page
    char separator = '.';
};

// Writes the report (A4, one page) as PDF to device. False where the PDF could not be made.
// Failed computations are printed with their message, never left out.
bool writeReport(const ReportRequest &request, QIODevice &device);

} // namespace plan
