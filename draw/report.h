#pragma once
// The one-page segment report of plan/segment_report.h drawn: inputs, the segment's verdict at
// each rate, both pages' results, the limiting rule at each rate, the chart, and the rules
// used, in German, as a PDF.

#include <QString>
#include <QStringList>

#include "plan/segment_report.h"

class QIODevice;
class QPainter;
class QPdfWriter;

namespace draw {

// What stands above a report: its title, and lines such as the date or the segment's cable;
// where a master is named, its lines (plan/master_words.h) under their own heading after the
// inputs.
struct ReportHeading {
    QString title;
    QStringList lines;
    QStringList master = {};
};

// Draws the report on the painter's current page: A4 in points (draw/page.h), inside its
// margins, the last 40 pt free for a footer.
void paintSegmentReport(QPainter &painter, const plan::SegmentReport &report,
                        const ReportHeading &heading);

// A4, no margins of the writer's own, 72 dots per inch: page coordinates are points.
void setUpReportPdf(QPdfWriter &pdf, const QString &title);

// Writes the report (A4, one page, dated today) as PDF to device. False where the PDF could
// not be made. Failed computations are printed with their message, never left out.
// master: the named master's lines, none for the window's rules.
bool writeReport(const plan::SegmentReport &report, QIODevice &device,
                 const QStringList &master = {});

} // namespace draw
