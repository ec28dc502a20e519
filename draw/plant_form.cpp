#include "draw/plant_form.h"

#include <algorithm>
#include <map>
#include <optional>

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include "bus/conversions.h"
#include "draw/bus_diagram.h"
#include "draw/page.h"
#include "draw/report.h"
#include "draw/typeset.h"
#include "plan/answer_columns.h"
#include "plan/bus_commissioning.h"
#include "plan/bus_diagram.h"
#include "plan/master_words.h"
#include "plan/segment_report.h"
#include "plan/verdict_words.h"

namespace draw {

namespace {

using plan::JudgedSegment;
using plan::PlantSegment;

constexpr double kFooterTop = kA4Height - 34; // the footer's line; nothing is drawn below
constexpr double kRowHeight = 12;
constexpr double kTableTopFirst = 276; // below the plant's verdict on the first page
constexpr double kTableTopOther = kMargin;
// The commissioning sheet's table: the label's, the planned figure's and the box's widths, and
// the step from row to row.
constexpr double kSheetLabel = 230, kSheetPlanned = 80, kSheetBox = 95, kSheetRowStep = 40;

// The widths of the summary's columns, the form's columns of the answer's table
// (plan/answer_columns.h) in their order: together the page's width inside its margins.
constexpr double kColumnWidths[] = {62, 80, 34, 34, 32, 38, 58, 52, 52, 53};
// Where a failure's message begins, taking the room of the verdict's columns.
constexpr std::size_t kVerdictColumn = 6;

// Text cut to a width, with an ellipsis where it goes on.
void drawFitted(QPainter &painter, double x, double y, double width, const QString &line)
{
    painter.drawText(QPointF(x, y),
                     QFontMetricsF(painter.font()).elidedText(line, Qt::ElideRight, width));
}

// How many rows fit below a table header at headerY, above the footer.
std::size_t rowsBelow(double headerY)
{
    const double firstRow = headerY + kRowHeight;
    return static_cast<std::size_t>((kFooterTop - 20 - firstRow) / kRowHeight) + 1;
}

// How many pages the summary takes for so many segments.
int summaryPages(std::size_t segments)
{
    const std::size_t first = rowsBelow(kTableTopFirst);
    if (segments <= first)
        return 1;
    const std::size_t other = rowsBelow(kTableTopOther);
    return 1 + static_cast<int>((segments - first + other - 1) / other);
}

} // namespace

int formPages(std::size_t segments, std::size_t buses)
{
    return summaryPages(segments) + 2 * static_cast<int>(segments) + 2 * static_cast<int>(buses);
}

namespace {

class FormPainter {
public:
    FormPainter(QPainter &painter, QPagedPaintDevice &pages, const PlantForm &form)
        : m_painter(painter), m_device(pages), m_form(form),
          m_pages(formPages(form.segments.size(), form.buses.size())),
          m_hasBuses(std::any_of(form.segments.begin(), form.segments.end(),
                                 [](const JudgedSegment &j) { return !j.segment.bus.empty(); }))
    {
        for (const JudgedSegment &judged : form.segments)
            if (judged.bus)
                m_firstRow.try_emplace(judged.segment.bus, &judged);
    }

    // A page a bus of two or more segments: its diagram, its segments' figures, its master.
    void busPages()
    {
        for (const FormBus &bus : m_form.buses) {
            nextPage();
            busPage(bus);
            footer();
        }
    }

    // The buses' commissioning sheets, before the segments'.
    void busCommissioningPages()
    {
        for (const FormBus &bus : m_form.buses) {
            nextPage();
            busSheet(bus);
            footer();
        }
    }

    void summary()
    {
        const std::optional<std::size_t> next = m_form.plant.tally().nextIndex();
        double header = plantHeading();
        std::size_t row = 0;
        for (;;) {
            const std::size_t room = rowsBelow(header);
            double y = tableHeader(header);
            for (std::size_t i = 0; i < room && row < m_form.segments.size(); ++i, ++row) {
                const JudgedSegment &judged = m_form.segments[row];
                // Marked: the segments that keep the plant from the next rate.
                const bool fails = next && !plan::standingOf(judged).works[*next];
                y = tableRow(y, judged, fails);
            }
            footer();
            if (row == m_form.segments.size())
                break;
            nextPage();
            header = kTableTopOther;
        }
    }

    void segmentPages()
    {
        for (const JudgedSegment &judged : m_form.segments) {
            nextPage();
            const PlantSegment &s = judged.segment;
            ReportHeading heading{QStringLiteral("Segment %1").arg(qtText(s.name)),
                                  segmentLines(judged, false), masterLines(judged)};
            // A row that could not be read, or whose own rules could not, has no report.
            if (!s.rowError.empty() || judged.problem) {
                m_painter.setFont(documentFont(20, true));
                m_painter.setPen(Qt::black);
                drawFitted(m_painter, kMargin, kMargin + 14, kTextWidth, heading.title);
                m_painter.setFont(documentFont(10, true));
                m_painter.setPen(kFailsColour);
                drawFitted(m_painter, kMargin, kMargin + 46, kTextWidth,
                           !s.rowError.empty()
                               ? QStringLiteral("Die Zeile ist nicht lesbar: %1")
                                     .arg(germanMessage(judged))
                               : QStringLiteral("Kein Urteil: %1").arg(germanMessage(judged)));
            } else if (judged.bus && judged.status == bus::Status::Ok) {
                // A row of a judged bus: the limits are the bus's.
                paintSegmentReport(
                    m_painter, plan::reportBusRow(judged, m_form.separator, chartMaster(judged)),
                    heading);
            } else {
                paintSegmentReport(
                    m_painter,
                    plan::reportSegment({s.resistance, s.capacitance, s.meters, s.length},
                                        judged.verdict, m_form.separator, chartMaster(judged)),
                    heading);
            }
            footer();
        }
    }

    // The commissioning sheets, one a segment, after every report: what a technician checks
    // on site, with a box for each measured value where the plant file has none.
    void commissioningPages()
    {
        for (const JudgedSegment &judged : m_form.segments) {
            nextPage();
            commissioningSheet(judged);
            footer();
        }
    }

    // The named master of a row in lines, none where the row was not judged on one.
    QStringList masterLines(const JudgedSegment &judged) const
    {
        const plan::MasterEntry *master =
            judged.master && judged.master->master != nullptr ? judged.master->master : nullptr;
        if (master == nullptr)
            return {};
        // A row of a bus draws on the master's budget with the whole bus's meters.
        const auto meters =
            bus::tryStrToInt(judged.bus ? judged.bus->meters : judged.segment.meters);
        QStringList lines;
        for (const std::string &line :
             plan::masterLines(*master, meters ? *meters : -1, m_form.faultMa, m_form.separator))
            lines << qtText(line);
        return lines;
    }

    void footer()
    {
        m_painter.setFont(documentFont(8));
        m_painter.setPen(QColor(0x40, 0x40, 0x40));
        m_painter.drawLine(QPointF(kMargin, kFooterTop - 10),
                           QPointF(kA4Width - kMargin, kFooterTop - 10));
        const double third = kTextWidth / 3;
        drawFitted(m_painter, kMargin, kFooterTop, third * 1.6, qtText(m_form.fileName));
        const QString page = QStringLiteral("Seite %1 von %2").arg(m_page).arg(m_pages);
        const QString version = qtText(m_form.version);
        const QFontMetricsF metrics(m_painter.font());
        m_painter.drawText(QPointF(kMargin + third * 1.9, kFooterTop), version);
        m_painter.drawText(
            QPointF(kA4Width - kMargin - metrics.horizontalAdvance(page), kFooterTop), page);
    }

private:
    // A row judged on a named master: its chart is that master's budget.
    static plan::ChartMaster chartMaster(const JudgedSegment &judged)
    {
        if (!judged.master)
            return {};
        return {judged.master->master,
                judged.master->current.drawnMa - judged.master->current.idleMa};
    }

    // The row's message as the form, a German document, says it; a row of a bus that cannot
    // be judged says its bus's problem.
    QString germanMessage(const JudgedSegment &judged) const
    {
        if (judged.bus && judged.status != bus::Status::Ok)
            for (const FormBus &bus : m_form.buses)
                if (bus.name == judged.segment.bus && bus.judgement.error)
                    return busProblem(bus);
        return qtText(plan::judgedMessage(judged, plan::Wording::German));
    }

    // Why the bus cannot be judged: "Bus Nord: Zeile 7: kein Segment „Stam“ im Bus".
    static QString busProblem(const FormBus &bus)
    {
        if (!bus.judgement.error)
            return qtText(bus.problem);
        return QStringLiteral("Bus %1: %2")
            .arg(qtText(bus.name),
                 qtText(plan::busErrorText(*bus.judgement.error, bus.rows, plan::Wording::German)));
    }

    // What stands under a segment's title: its cable, remarks and line, its distribution and
    // its master's capacity.
    QStringList segmentLines(const JudgedSegment &judged, bool forSheet) const
    {
        const PlantSegment &s = judged.segment;
        QStringList lines;
        if (!s.cable.empty())
            lines << QStringLiteral("Kabel: %1").arg(qtText(s.cable));
        if (!s.remarks.empty())
            lines << QStringLiteral("Bemerkungen: %1").arg(qtText(s.remarks));
        lines << QStringLiteral("Zeile %1 der Anlagendatei").arg(s.line);
        // A row of a bus is judged with its bus: the verdict is the bus's.
        if (!s.bus.empty())
            lines << (judged.bus
                          ? QStringLiteral("Bus %1, %2; Urteil des Busses")
                                .arg(qtText(s.bus),
                                     s.parent.empty()
                                         ? QStringLiteral("am Master")
                                         : QStringLiteral("Abzweig von %1").arg(qtText(s.parent)))
                          : QStringLiteral("Bus %1, als einziges Segment für sich beurteilt")
                                .arg(qtText(s.bus)));
        // What judging noted of a segment it judged: a cable's figure, a measurement.
        if (judged.status == bus::Status::Ok && !judged.message.empty())
            lines << QStringLiteral("Hinweise: %1").arg(germanMessage(judged));
        // A report names the segment's own rules among its inputs; here the window's rule.
        const plan::SegmentRules &rules = judged.verdict.rules;
        if (forSheet || rules == plan::SegmentRules{}) {
            QString own = QStringLiteral("Verteilung der Zähler: %1")
                              .arg(qtText(plan::distributionText(rules.distribution)));
            if (rules.masterUnitLoads)
                own += QStringLiteral("; Master: %1 Lasteinheiten").arg(*rules.masterUnitLoads);
            lines << own;
        }
        return lines;
    }

    // The sheet: the segment and what was planned, why there are no figures where there are
    // none, the table of what is checked, then room for remarks and a signature.
    void commissioningSheet(const JudgedSegment &judged)
    {
        double y = sheetHeading(judged);
        const plan::CommissioningSheet sheet =
            judged.bus && !judged.commissioning && judged.status == bus::Status::Ok
                ? busRowSheet(judged)
                : plan::commissioningSheet(judged, m_form.separator);
        y = sheetTable(sheet, y);
        sheetSignature(y);
    }

    // The title, the segment's lines, what was planned and why there are no figures; where
    // the table begins.
    double sheetHeading(const JudgedSegment &judged)
    {
        const PlantSegment &s = judged.segment;
        m_painter.setPen(Qt::black);
        m_painter.setFont(documentFont(20, true));
        drawFitted(m_painter, kMargin, kMargin + 14, kTextWidth,
                   QStringLiteral("Inbetriebnahme Segment %1").arg(qtText(s.name)));
        double y = kMargin + 40;
        m_painter.setFont(documentFont(10));
        for (const QString &line : segmentLines(judged, true)) {
            drawFitted(m_painter, kMargin, y, kTextWidth, line);
            y += 14;
        }
        drawFitted(m_painter, kMargin, y, kTextWidth,
                   QStringLiteral("Geplant: R %1 Ohm/km, C %2 nF/km, N %3 Zähler, L %4 km")
                       .arg(qtText(s.resistance), qtText(s.capacitance), qtText(s.meters),
                            qtText(s.length)));
        y += 26;
        if (judged.status != bus::Status::Ok) {
            y = sheetFailure(
                QStringLiteral("Kein Urteil, keine Sollwerte: %1").arg(germanMessage(judged)), y);
        }
        return y;
    }

    // A failure in bold red above the table; where the next line goes.
    double sheetFailure(const QString &text, double y)
    {
        m_painter.setFont(documentFont(10, true));
        m_painter.setPen(kFailsColour);
        drawFitted(m_painter, kMargin, y, kTextWidth, text);
        m_painter.setPen(Qt::black);
        return y + 24;
    }

    // The table: what is checked, the planned figure, a box for the measured one, and the
    // deviation; with its notes below. Where the next part goes.
    double sheetTable(const plan::CommissioningSheet &sheet, double y)
    {
        if (!sheet.outcome.message.empty())
            y = sheetFailure(qtText(sheet.outcome.message), y);
        m_painter.setFont(documentFont(9, true));
        drawFitted(m_painter, kMargin, y, kSheetLabel - 6, QStringLiteral("Prüfgröße"));
        drawFitted(m_painter, kMargin + kSheetLabel, y, kSheetPlanned - 6,
                   QStringLiteral("geplant"));
        drawFitted(m_painter, kMargin + kSheetLabel + kSheetPlanned, y, kSheetBox,
                   QStringLiteral("gemessen"));
        drawFitted(m_painter, kMargin + kSheetLabel + kSheetPlanned + kSheetBox + 8, y,
                   kTextWidth - kSheetLabel - kSheetPlanned - kSheetBox - 8,
                   QStringLiteral("Abweichung"));
        m_painter.drawLine(QPointF(kMargin, y + 4), QPointF(kA4Width - kMargin, y + 4));
        y += 28;
        for (const plan::SheetLine &line : sheet.lines) {
            sheetLine(line, y);
            y += kSheetRowStep;
        }
        m_painter.setPen(Qt::black);
        m_painter.setFont(documentFont(8));
        drawFitted(m_painter, kMargin, y - 12, kTextWidth,
                   QStringLiteral("Die Kapazität gilt für die geplante Länge; die Gesamtkapazität "
                                  "der Längenberechnung gilt für die längste Länge."));
        drawFitted(m_painter, kMargin, y, kTextWidth,
                   QStringLiteral("Eine Abweichung von mehr als 10 % des geplanten Werts ist "
                                  "markiert."));
        return y + 34;
    }

    // One row of the table at y.
    void sheetLine(const plan::SheetLine &line, double y)
    {
        m_painter.setPen(Qt::black);
        m_painter.setFont(documentFont(9));
        const QRectF label(kMargin, y - 11, kSheetLabel - 8, kSheetRowStep - 6);
        m_painter.drawText(label, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                           qtText(line.label));
        m_painter.setFont(documentFont(10, true));
        drawFitted(m_painter, kMargin + kSheetLabel, y, kSheetPlanned - 6,
                   line.planned.empty() ? QStringLiteral("–") : qtText(line.planned));
        const QRectF box(kMargin + kSheetLabel + kSheetPlanned, y - 13, kSheetBox, 20);
        m_painter.setPen(QPen(Qt::black, 0.8));
        m_painter.drawRect(box);
        m_painter.setFont(documentFont(10));
        if (!line.measured.empty())
            drawFitted(m_painter, box.left() + 4, y, kSheetBox - 8, qtText(line.measured));
        const double x = box.right() + 8;
        const double width = kA4Width - kMargin - x;
        if (line.comparison.deviates) {
            m_painter.setFont(documentFont(9, *line.comparison.deviates));
            m_painter.setPen(*line.comparison.deviates ? kFailsColour : kWorksColour);
            drawFitted(m_painter, x, y, width, qtText(plan::deviationWords(line.comparison)));
        } else if (!line.comparison.problem.empty()) {
            m_painter.setFont(documentFont(8));
            m_painter.setPen(kFailsColour);
            drawFitted(m_painter, x, y, width, qtText(line.comparison.problem));
        } else {
            m_painter.setPen(QPen(Qt::black, 0.5));
            m_painter.drawLine(QPointF(x, y + 4), QPointF(kA4Width - kMargin, y + 4));
        }
    }

    // The sheet of a row of a bus from its bus's figures (judging computed them only where
    // asked): the loop from the master, the bus's capacitance, the current through the row and
    // the drop at its far end.
    plan::CommissioningSheet busRowSheet(const JudgedSegment &judged)
    {
        const auto bus =
            std::find_if(m_form.buses.begin(), m_form.buses.end(),
                         [&](const FormBus &b) { return b.name == judged.segment.bus; });
        if (bus == m_form.buses.end() || !bus->judgement.judged())
            return plan::commissioningSheet(judged, m_form.separator);
        const std::size_t at = static_cast<std::size_t>(bus - m_form.buses.begin());
        auto &figures = m_busFigures[at];
        if (figures.empty())
            figures = plan::busCommissioningFigures(bus->rows, bus->judgement, m_form.separator);
        for (std::size_t k = 0; k < bus->rows.size(); ++k)
            if (bus->rows[k].line == judged.segment.line)
                return plan::busRowSheet(figures[k], judged.segment.measured, m_form.separator);
        return plan::commissioningSheet(judged, m_form.separator);
    }

    // The named master of a bus, as its first row was judged on it; nullptr for none.
    const plan::MasterEntry *busMaster(const FormBus &bus) const
    {
        const auto first = m_firstRow.find(bus.name);
        if (first == m_firstRow.end() || !first->second->master)
            return nullptr;
        return first->second->master->master;
    }

    // The bus's title, and under it its rows and master; where the next line goes.
    double busTitle(const QString &title, const FormBus &bus)
    {
        m_painter.setPen(Qt::black);
        m_painter.setFont(documentFont(20, true));
        drawFitted(m_painter, kMargin, kMargin + 14, kTextWidth, title);
        m_painter.setFont(documentFont(10));
        QStringList lines;
        for (const plan::BusRow &row : bus.rows)
            lines << QString::number(row.line);
        drawFitted(m_painter, kMargin, kMargin + 40, kTextWidth,
                   QStringLiteral("%1 Segmente, Zeilen %2 der Anlagendatei")
                       .arg(bus.rows.size())
                       .arg(lines.join(QStringLiteral(", "))));
        return kMargin + 54;
    }

    // Lines in the document's face from y; where the next goes.
    double textLines(const QStringList &lines, double y, double points = 9)
    {
        m_painter.setPen(Qt::black);
        m_painter.setFont(documentFont(points));
        for (const QString &line : lines) {
            drawFitted(m_painter, kMargin, y, kTextWidth, line);
            y += points + 4;
        }
        return y;
    }

    // The bus's page: the diagram fitted to the page's width, the bus's figures, a line a
    // segment (current through it, drop at its far end), and its master.
    void busPage(const FormBus &bus)
    {
        double y = busTitle(QStringLiteral("Bus %1").arg(qtText(bus.name)), bus);
        if (!bus.judgement.judged()) {
            sheetFailure(QStringLiteral("Kein Urteil: %1").arg(busProblem(bus)), y + 10);
            return;
        }
        const plan::BusDiagram diagram =
            plan::busDiagram(bus.name, bus.rows, bus.judgement, m_form.separator);
        const QSizeF size = busDiagramSize(diagram);
        // At most the page's width and half its height; never larger than drawn.
        const double scale =
            std::min({1.0, kTextWidth / size.width(), (kA4Height / 2) / size.height()});
        m_painter.save();
        m_painter.translate(kMargin, y);
        m_painter.scale(scale, scale);
        paintBusDiagram(m_painter, diagram);
        m_painter.restore();
        y += size.height() * scale + 20;

        const plan::MasterEntry *master = busMaster(bus);
        if (master != nullptr) {
            m_painter.setFont(documentFont(11, true));
            m_painter.drawText(QPointF(kMargin, y), QStringLiteral("Master"));
            QStringList lines;
            for (const std::string &line :
                 plan::masterLines(*master, bus.judgement.meters, m_form.faultMa, m_form.separator))
                lines << qtText(line);
            y = textLines(lines, y + 14) + 8;
        }

        // The segments, the farthest in bold, as many as the page holds.
        constexpr double kColumns[] = {0, 120, 240, 300, 350, 420};
        const QString headings[] = {
            QStringLiteral("Segment"),    QStringLiteral("Abzweig von"),
            QStringLiteral("L (km)"),     QStringLiteral("N"),
            QStringLiteral("Strom (mA)"), QStringLiteral("Abfall am Ende (V)")};
        m_painter.setFont(documentFont(8, true));
        for (std::size_t c = 0; c < std::size(headings); ++c)
            drawFitted(m_painter, kMargin + kColumns[c], y, 110, headings[c]);
        m_painter.drawLine(QPointF(kMargin, y + 3), QPointF(kA4Width - kMargin, y + 3));
        y += kRowHeight;
        const std::size_t room = static_cast<std::size_t>((kFooterTop - 30 - y) / kRowHeight);
        const std::size_t shown = std::min(room, bus.rows.size());
        for (std::size_t k = 0; k < shown; ++k) {
            const plan::BusRow &row = bus.rows[k];
            const plan::BusSegment &segment = bus.judgement.segments[k];
            m_painter.setFont(documentFont(8, k == bus.judgement.farthest));
            const std::string cells[] = {
                row.name,
                row.parent,
                row.length,
                row.meters,
                bus::FloatToStr(bus::multiply(segment.current, 1000), m_form.separator),
                bus::FloatToStr(segment.pathDrop, m_form.separator)};
            for (std::size_t c = 0; c < std::size(cells); ++c)
                drawFitted(m_painter, kMargin + kColumns[c], y,
                           (c + 1 < std::size(kColumns) ? kColumns[c + 1] : kTextWidth) -
                               kColumns[c] - 6,
                           qtText(cells[c]));
            y += kRowHeight;
        }
        if (shown < bus.rows.size()) {
            m_painter.setFont(documentFont(8));
            drawFitted(m_painter, kMargin, y, kTextWidth,
                       QStringLiteral("… und %1 weitere Segmente (die Berichte folgen)")
                           .arg(bus.rows.size() - shown));
        }
    }

    // The bus's commissioning sheet: the farthest path's loop, the bus's capacitance, the idle
    // current at the master's terminals, the farthest drop, boxes for what is measured, and
    // with a named master the voltage at the farthest meters, step by step.
    void busSheet(const FormBus &bus)
    {
        double y = busTitle(QStringLiteral("Inbetriebnahme Bus %1").arg(qtText(bus.name)), bus);
        y += 12;
        if (!bus.judgement.judged()) {
            y = sheetFailure(
                QStringLiteral("Kein Urteil, keine Sollwerte: %1").arg(busProblem(bus)), y);
            sheetSignature(y + 20);
            return;
        }
        const plan::MasterEntry *master = busMaster(bus);
        const plan::BusSheet sheet =
            plan::busSheet(bus.rows, bus.judgement, master, m_form.separator);
        y = textLines({QStringLiteral("Gemessen an den Klemmen des Masters, das ferne Ende des "
                                      "fernsten Segments „%1“ für den Schleifenwiderstand "
                                      "kurzgeschlossen.")
                           .arg(qtText(bus.rows[bus.judgement.farthest].name))},
                      y) +
            10;
        y = sheetTable({sheet.outcome, sheet.lines}, y);
        if (!sheet.voltage.empty()) {
            m_painter.setFont(documentFont(10, true));
            m_painter.drawText(QPointF(kMargin, y - 10),
                               QStringLiteral("Spannung an den fernsten Zählern (Space)"));
            m_painter.setFont(documentFont(9));
            y += 6;
            for (std::size_t i = 0; i < sheet.voltage.size(); ++i) {
                const plan::VoltageStep &step = sheet.voltage[i];
                m_painter.setFont(documentFont(9, i + 1 == sheet.voltage.size()));
                drawFitted(m_painter, kMargin, y, kSheetLabel + 36, qtText(step.label));
                drawFitted(m_painter, kMargin + kSheetLabel + 40, y, kSheetPlanned - 6,
                           qtText(step.value));
                y += 14;
            }
            // The box for the voltage measured, beside the last step.
            const QRectF box(kMargin + kSheetLabel + kSheetPlanned + 40, y - 27, kSheetBox, 20);
            m_painter.setPen(QPen(Qt::black, 0.8));
            m_painter.drawRect(box);
            m_painter.setPen(Qt::black);
            y += 24;
        }
        sheetSignature(y);
    }

    // Lines for remarks, then the date and a signature.
    void sheetSignature(double y)
    {
        m_painter.setFont(documentFont(10, true));
        m_painter.drawText(QPointF(kMargin, y), QStringLiteral("Bemerkungen"));
        m_painter.setPen(QPen(Qt::black, 0.5));
        for (int i = 1; i <= 4; ++i)
            m_painter.drawLine(QPointF(kMargin, y + 24.0 * i),
                               QPointF(kA4Width - kMargin, y + 24.0 * i));
        y += 4 * 24 + 50;
        m_painter.setPen(Qt::black);
        m_painter.setFont(documentFont(10));
        const double half = kTextWidth / 2;
        m_painter.drawText(QPointF(kMargin, y), QStringLiteral("Datum"));
        m_painter.drawText(QPointF(kMargin + half + 10, y), QStringLiteral("Unterschrift"));
        m_painter.setPen(QPen(Qt::black, 0.8));
        m_painter.drawLine(QPointF(kMargin + 40, y + 2), QPointF(kMargin + half - 10, y + 2));
        m_painter.drawLine(QPointF(kMargin + half + 80, y + 2), QPointF(kA4Width - kMargin, y + 2));
    }

    void nextPage()
    {
        m_device.newPage();
        ++m_page;
    }

    // The title, the plant file and the plant's verdict; where the table begins.
    double plantHeading()
    {
        const double width = kTextWidth;
        m_painter.setPen(Qt::black);
        m_painter.setFont(documentFont(20, true));
        m_painter.drawText(QPointF(kMargin, kMargin + 14), QStringLiteral("M-Bus Anlagenplan"));
        m_painter.setFont(documentFont(10));
        // Where the plant has buses, its verdict is over buses: a lone segment is one.
        const std::size_t counted =
            m_hasBuses ? m_form.plant.tally().segments() : m_form.segments.size();
        const QString units =
            m_hasBuses ? QStringLiteral(" in %1 %2")
                             .arg(counted)
                             .arg(counted == 1 ? QStringLiteral("Bus") : QStringLiteral("Bussen"))
                       : QString();
        drawFitted(m_painter, kMargin, kMargin + 38, width,
                   QStringLiteral("Anlagendatei %1, %2 %3%4; erstellt am %5")
                       .arg(qtText(m_form.fileName))
                       .arg(m_form.segments.size())
                       .arg(m_form.segments.size() == 1 ? QStringLiteral("Segment")
                                                        : QStringLiteral("Segmente"))
                       .arg(units)
                       .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
        traceBlock(kMargin + 56);
        constexpr double kShift = 66; // below the trace block

        const bus::Rate *rate = m_form.plant.highestRate();
        m_painter.setFont(documentFont(13, true));
        m_painter.setPen(rate != nullptr ? kWorksColour : kFailsColour);
        drawFitted(m_painter, kMargin, kMargin + kShift + 66, width,
                   rate != nullptr
                       ? QStringLiteral("Höchste Baudrate der Anlage: %1").arg(qtText(rate->label))
                       : QStringLiteral("Die Anlage arbeitet bei keiner Baudrate."));
        m_painter.setFont(documentFont(10));
        m_painter.setPen(Qt::black);
        drawFitted(m_painter, kMargin, kMargin + kShift + 84, width,
                   rate == nullptr ? qtText(plan::noRateWords(m_form.plant.tally()))
                   : m_hasBuses
                       ? QStringLiteral("Der schwächste Bus bestimmt sie: bei ihr arbeitet jeder "
                                        "Bus (ein Segment ohne Bus zählt als einer).")
                       : QStringLiteral("Das schwächste Segment bestimmt sie: bei ihr arbeitet "
                                        "jedes Segment."));
        const bus::Rate *next = m_form.plant.nextRate();
        // A segment that cannot be judged does not fail: it is named apart.
        const plan::PlantTally &tally = m_form.plant.tally();
        const std::size_t unjudged = tally.segments() - tally.judged();
        const std::size_t failing = tally.failingAtNext() - unjudged;
        if (next != nullptr) {
            QStringList parts;
            if (failing > 0)
                parts << QStringLiteral("Bei %1 %2 %3 von %4 %5 (markiert): %6")
                             .arg(qtText(next->label))
                             .arg(failing == 1 ? QStringLiteral("scheitert")
                                               : QStringLiteral("scheitern"))
                             .arg(failing)
                             .arg(counted)
                             .arg(m_hasBuses     ? counted == 1 ? QStringLiteral("Bus")
                                                                : QStringLiteral("Bussen")
                                      : counted == 1 ? QStringLiteral("Segment")
                                                 : QStringLiteral("Segmenten"))
                             .arg(qtText(plan::failingList(m_form.plant.failingJudged(), failing)));
            if (unjudged > 0)
                parts << QStringLiteral("%1 nicht beurteilbar: %2")
                             .arg(qtText(plan::segmentCount(unjudged)))
                             .arg(qtText(plan::failingList(m_form.plant.unjudged(), unjudged)));
            m_painter.setPen(kFailsColour);
            drawFitted(m_painter, kMargin, kMargin + kShift + 102, width,
                       parts.join(QStringLiteral("; ")));
        } else {
            drawFitted(m_painter, kMargin, kMargin + kShift + 102, width,
                       (m_hasBuses ? QStringLiteral("Jeder Bus arbeitet bei %1.")
                                   : QStringLiteral("Jedes Segment arbeitet bei %1."))
                           .arg(qtText(bus::kRates.back().label)));
        }
        m_painter.setPen(Qt::black);
        m_painter.setFont(documentFont(8));
        drawFitted(m_painter, kMargin, kMargin + kShift + 122, width,
                   QStringLiteral("R in Ohm/km, C in nF/km, L in km. Grenze und Reserve bei der "
                                  "höchsten Baudrate des Segments,"));
        drawFitted(m_painter, kMargin, kMargin + kShift + 132, width,
                   QStringLiteral("wo es keine hat bei %1; eine negative Reserve sagt, wie viel "
                                  "fehlt.")
                       .arg(qtText(bus::kRates.front().label)));
        const bool ownRules = std::any_of(m_form.segments.begin(), m_form.segments.end(),
                                          [](const JudgedSegment &judged) {
                                              return judged.verdict.rules != plan::SegmentRules{};
                                          });
        if (ownRules) {
            drawFitted(
                m_painter, kMargin, kMargin + kShift + 142, width,
                QStringLiteral("Grenze verteilt: die Versorgung für gleichmäßig verteilte "
                               "Zähler; Grenze Master: mehr Zähler, als der Master speist."));
        }
        return kTableTopFirst;
    }

    // Who planned what, from which file and how: the project's fields (a dash where not
    // given), the plant file's digest, the program, the options and the catalogue in force.
    void traceBlock(double y)
    {
        const FormTrace &trace = m_form.trace;
        const auto field = [](const std::string &text) {
            return text.empty() ? QStringLiteral("–") : qtText(text);
        };
        m_painter.setPen(Qt::black);
        m_painter.setFont(documentFont(9));
        const double half = kTextWidth / 2;
        drawFitted(m_painter, kMargin, y, half - 8,
                   QStringLiteral("Projekt: %1").arg(field(trace.project)));
        drawFitted(m_painter, kMargin + half, y, half,
                   QStringLiteral("Standort: %1").arg(field(trace.site)));
        drawFitted(m_painter, kMargin, y + 12, half - 8,
                   QStringLiteral("Planer: %1").arg(field(trace.planner)));
        drawFitted(m_painter, kMargin + half, y + 12, half,
                   QStringLiteral("Revision: %1").arg(field(trace.revision)));
        drawFitted(m_painter, kMargin, y + 24, kTextWidth,
                   QStringLiteral("SHA-256 der Anlagendatei: %1").arg(field(trace.sha256)));
        QStringList options;
        for (const std::string &option : trace.options)
            options << qtText(option);
        drawFitted(m_painter, kMargin, y + 36, kTextWidth,
                   QStringLiteral("Programm: %1; Optionen: %2")
                       .arg(qtText(m_form.version), options.isEmpty()
                                                        ? QStringLiteral("keine")
                                                        : options.join(QLatin1Char(' '))));
        QStringList files;
        for (const plan::CatalogueFile &file : trace.catalogue)
            files << QStringLiteral("%1 (%2 Einträge)").arg(qtText(file.origin)).arg(file.entries);
        drawFitted(m_painter, kMargin, y + 48, kTextWidth,
                   QStringLiteral("Kabelkatalog: %1")
                       .arg(files.isEmpty() ? QStringLiteral("keiner (die Anlagendatei nennt keine "
                                                             "Kabel)")
                                            : files.join(QStringLiteral("; "))));
    }

    double tableHeader(double y)
    {
        m_painter.setFont(documentFont(8, true));
        m_painter.setPen(Qt::black);
        double x = kMargin;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            drawFitted(m_painter, x, y, kColumnWidths[i] - 4, qtText(m_columns[i].heading));
            x += kColumnWidths[i];
        }
        m_painter.drawLine(QPointF(kMargin, y + 3), QPointF(kA4Width - kMargin, y + 3));
        return y + kRowHeight;
    }

    double tableRow(double y, const JudgedSegment &judged, bool fails)
    {
        if (fails)
            m_painter.fillRect(QRectF(kMargin, y - 9, kTextWidth, kRowHeight), kFailsFill);
        m_painter.setFont(documentFont(8, fails));
        m_painter.setPen(Qt::black);
        std::vector<std::string> cells;
        plan::answerCells(judged, m_columns, cells);
        if (judged.status != bus::Status::Ok) {
            cells.resize(kVerdictColumn);
            cells.push_back(germanMessage(judged).toStdString());
        }
        double x = kMargin;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            double width = kColumnWidths[i];
            if (judged.status != bus::Status::Ok && i == kVerdictColumn) {
                width = kA4Width - kMargin - x;
                m_painter.setPen(kFailsColour);
            }
            drawFitted(m_painter, x, y, width - 4, qtText(cells[i]));
            x += kColumnWidths[i];
        }
        return y + kRowHeight;
    }

    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    const PlantForm &m_form;
    const std::vector<plan::PlacedColumn> m_columns =
        plan::placeColumns(plan::kForm, {}, plan::PlantColumns{});
    int m_pages;
    int m_page = 1;
    bool m_hasBuses; // some row has a bus cell: the plant's verdict counts buses
    std::map<std::string, const JudgedSegment *> m_firstRow; // of each bus of two or more
    std::map<std::size_t, std::vector<plan::CommissioningFigures>> m_busFigures; // by bus
};

} // namespace

bool writePlantForm(const PlantForm &form, QIODevice &device)
{
    QPdfWriter pdf(&device);
    setUpReportPdf(pdf, QStringLiteral("M-Bus Anlagenplan"));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    paintPlantForm(painter, pdf, form);
    return painter.end();
}

void paintPlantForm(QPainter &painter, QPagedPaintDevice &device, const PlantForm &form)
{
    FormPainter pages(painter, device, form);
    pages.summary();
    pages.busPages();
    pages.segmentPages();
    pages.busCommissioningPages();
    pages.commissioningPages();
}

} // namespace draw
