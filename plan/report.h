#pragma once
// The one-page segment report: inputs, the segment's verdict at each rate (plan/verdict.h),
// both pages' results, the limiting rule at each rate, the chart, and the rules used, in
// German, as a PDF.

#include <string>

#include <QString>
#include <QStringList>

class QIODevice;
class QPainter;
class QPdfWriter;

namespace plan {

struct ReportRequest {
    std::string resistance; // the texts as a field would hold them
    std::string capacitance;
    std::string meters; // N for the length page
    std::string length; // L for the count page
    char separator = '.';
};

// What stands above a report: its title, and lines such as the date or the segment's cable.
struct ReportHeading {
    QString title;
    QStringList lines;
};

// Draws the report on the painter's current page: A4 in points (72 per inch, as
// setUpReportPdf sets it up), inside margins of 50 pt, the last 40 pt free for a footer.
void paintSegmentReport(QPainter &painter, const ReportRequest &request,
                        const ReportHeading &heading);

// A4, no margins of the writer's own, 72 dots per inch: page coordinates are points.
void setUpReportPdf(QPdfWriter &pdf, const QString &title);

// A4 page size in points.
inline constexpr double kA4Width = 595;
inline constexpr double kA4Height = 842;

// Writes the report (A4, one page) as PDF to device. False where the PDF could not be made.
// Failed computations are printed with their message, never left out.
bool writeReport(const ReportRequest &request, QIODevice &device);

} // namespace plan
