#include "draw/report.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "draw/chart.h"
#include "draw/page.h"
#include "draw/typeset.h"
#include "plan/reader_numbers.h"

namespace draw {

namespace {

// The room a report leaves free at the page's bottom: the footer's 40 pt and its rule above.
constexpr double kReportFooter = 48;

// A typed text with its unit, as the window shows it beside the field.
QString withUnit(std::string_view typed, std::string_view unit)
{
    return unit.empty() ? qtText(typed) : qtText(typed) + QLatin1Char(' ') + qtText(unit);
}

// Writes lines top to bottom, in a column of the page (by default the whole width inside the
// margins).
class Writer {
public:
    explicit Writer(QPainter &painter, double y = kMargin, double left = kMargin,
                    double width = kTextWidth)
        : m_painter(painter), m_left(left), m_width(width), m_y(y)
    {
    }

    void heading(const QString &line)
    {
        m_y += 10;
        put(line, documentFont(13, true), 0);
        m_y += 2;
    }
    void line(const QString &line, double indent = 0, bool bold = false, QColor colour = Qt::black)
    {
        put(line, documentFont(10, bold), indent, colour);
    }
    // Cells of one line at the given offsets from the left margin.
    void row(std::initializer_list<std::pair<double, QString>> cells, bool bold = false)
    {
        m_painter.setFont(documentFont(m_rowPoints, bold));
        m_painter.setPen(Qt::black);
        m_y += QFontMetricsF(m_painter.font()).height();
        // A cell ends where the next begins, however long the typed text it quotes.
        for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
            const auto next = std::next(cell);
            const double end = next != cells.end() ? next->first - 8 : m_width;
            draw(cell->second, m_left + cell->first, end - cell->first);
        }
    }
    // A label and its value in two columns.
    void row(const QString &label, const QString &value)
    {
        row({{12, label}, {std::min(180.0, m_width * 0.58), value}});
    }
    // A line that wraps where it is too long for the column, indented.
    void sentence(const QString &line, double indent, QColor colour)
    {
        m_painter.setFont(documentFont(10));
        m_painter.setPen(colour);
        const QFontMetricsF metrics(m_painter.font());
        const QRectF box(m_left + indent, m_y + metrics.height() - metrics.ascent(),
                         m_width - indent, 200);
        QRectF used;
        m_painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line, &used);
        m_y = used.bottom() - (metrics.height() - metrics.ascent()) + metrics.descent();
    }
    // Wrapped lines.
    void paragraph(const QString &text, double points = 9, QColor colour = Qt::black,
                   bool bold = false)
    {
        m_painter.setFont(documentFont(points, bold));
        m_painter.setPen(colour);
        const QRectF box(m_left, m_y + 4, m_width, 200);
        QRectF used;
        m_painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text, &used);
        m_y = used.bottom();
    }
    double y() const { return m_y; }
    void skip(double points) { m_y += points; }
    void setRowPoints(double points) { m_rowPoints = points; }

private:
    void put(const QString &text, const QFont &font, double indent, QColor colour = Qt::black)
    {
        m_painter.setFont(font);
        m_painter.setPen(colour);
        m_y += QFontMetricsF(font).height();
        draw(text, m_left + indent, m_width - indent);
    }
    void draw(const QString &text, double x, double width)
    {
        const QFontMetricsF metrics(m_painter.font());
        m_painter.drawText(QPointF(x, m_y), metrics.elidedText(text, Qt::ElideRight, width));
    }

    QPainter &m_painter;
    double m_left;
    double m_width;
    double m_y;
    double m_rowPoints = 10; // the size of the rows' text
};

// The results of one page as the window shows them, or its message where it stopped.
void writeResults(Writer &out, const plan::PageAnswer &answer)
{
    const bus::PageDescription &page = answer.page();
    for (std::size_t i = 0; i < answer.written(); ++i) {
        if (i == page.summaryStart)
            out.row({{12, qtText(bus::kSummaryCaption)}}, true);
        const bus::ResultField &result = page.results[i];
        QString value = qtText(answer.text(i));
        if (!result.unit.empty())
            value += QLatin1Char(' ') + qtText(result.unit);
        out.row(qtText(result.label), value);
    }
    if (answer.outcome().status != bus::Status::Ok)
        out.line(qtText(answer.outcome().message), 12, true, kFailsColour);
}

// For each rate: the rule that limits the cable for N meters, and what the other rule leaves.
void writeLimits(Writer &out, const plan::SegmentReport &report)
{
    for (const plan::RateNote &note : report.notes) {
        const QString name = qtText(note.rate->label);
        switch (note.kind) {
        case plan::RateNote::Kind::Failed:
            out.row({{12, name}, {90, qtText(note.text)}});
            break;
        case plan::RateNote::Kind::Supply:
            out.row({{12, name}, {90, qtText(plan::supplyName())}, {210, qtText(note.text)}});
            break;
        case plan::RateNote::Kind::SpreadSupply:
            out.row({{12, name}, {90, qtText(plan::spreadSupplyName())}, {210, qtText(note.text)}});
            break;
        case plan::RateNote::Kind::Master:
            out.row({{12, name}, {90, QStringLiteral("Master")}, {210, qtText(note.text)}});
            break;
        case plan::RateNote::Kind::NoSegment:
            out.row({{12, name}, {90, QStringLiteral("Kapazität")}, {210, qtText(note.text)}});
            break;
        case plan::RateNote::Kind::Capacitance:
            out.row({{12, name},
                     {90, QStringLiteral("Kapazität (%1 km)")
                              .arg(qtText(plan::readerKm(note.rateKm, report.separator)))},
                     {210, qtText(note.text)}});
            break;
        case plan::RateNote::Kind::Bus:
            out.row(
                {{12, name}, {90, qtText(plan::limitName(note.limit))}, {210, qtText(note.text)}});
            break;
        }
    }
}

// The segment's verdict: the highest rate, then one sentence a rate; or the failure that
// leaves it without one.
void writeVerdict(Writer &out, const plan::SegmentVerdict &verdict)
{
    if (!verdict.judged()) {
        out.line(QStringLiteral("Kein Urteil: %1").arg(qtText(verdict.outcome.message)), 12, true,
                 kFailsColour);
        return;
    }
    out.line(verdict.highestRate != nullptr
                 ? QStringLiteral("Höchste Baudrate, bei der das Segment arbeitet: %1")
                       .arg(qtText(verdict.highestRate->label))
                 : QStringLiteral("Das Segment arbeitet bei keiner Baudrate."),
             12, true, verdict.highestRate != nullptr ? kWorksColour : kFailsColour);
    for (const plan::RateVerdict &rate : verdict.rates)
        out.sentence(qtText(plan::verdictSentence(rate, plan::Numbers::ForReaders)), 12,
                     rate.works ? kWorksColour : kFailsColour);
}

} // namespace

void paintSegmentReport(QPainter &painter, const plan::SegmentReport &report,
                        const ReportHeading &heading)
{
    Writer out(painter);
    out.line(QString(), 0);
    painter.setFont(documentFont(20, true));
    painter.drawText(
        QPointF(kMargin, kMargin + 14),
        QFontMetricsF(painter.font()).elidedText(heading.title, Qt::ElideRight, kTextWidth));
    out.skip(12);
    for (const QString &line : heading.lines)
        out.line(line);

    out.heading(QStringLiteral("Eingaben"));
    const auto &[resistance, capacitance, meters] = bus::kLengthPage.inputs;
    const bus::InputField &length = bus::kCountPage.inputs[2];
    out.row({{12, qtText(resistance.label)},
             {110, withUnit(report.resistance, resistance.unit)},
             {280, qtText(meters.label)},
             {380, withUnit(report.meters, meters.unit)}});
    out.row({{12, qtText(capacitance.label)},
             {110, withUnit(report.capacitance, capacitance.unit)},
             {280, qtText(length.label)},
             {380, withUnit(report.length, length.unit)}});
    // The segment's own rules, where it has them.
    const plan::SegmentRules &rules = report.verdict.rules;
    if (rules != plan::SegmentRules{}) {
        out.row({{12, QStringLiteral("Verteilung")},
                 {110, qtText(plan::distributionText(rules.distribution))},
                 {280, QStringLiteral("Master:")},
                 {380, rules.masterUnitLoads
                           ? QStringLiteral("%1 Lasteinheiten").arg(*rules.masterUnitLoads)
                           : QStringLiteral("ohne Grenze")}});
    }

    // The named master, its figures, their source and its budget for the planned meters.
    if (!heading.master.isEmpty()) {
        out.heading(QStringLiteral("Master"));
        out.setRowPoints(9);
        for (const QString &line : heading.master)
            out.row({{12, line}});
        out.setRowPoints(10);
    }

    out.heading(QStringLiteral("Urteil für %1 Zähler auf %2 km")
                    .arg(qtText(report.meters), qtText(report.length)));
    writeVerdict(out, report.verdict);

    // Both pages side by side, each in its half of the page.
    constexpr double kColumn = (kTextWidth - 20) / 2;
    Writer left(painter, out.y(), kMargin, kColumn);
    Writer right(painter, out.y(), kMargin + kColumn + 20, kColumn);
    // Smaller rows, so that the longest label and a 15-digit value fit half the page.
    left.setRowPoints(9);
    right.setRowPoints(9);
    left.heading(QStringLiteral("%1 (%2 Zähler)")
                     .arg(qtText(bus::kLengthPage.title), qtText(report.meters)));
    writeResults(left, report.verdict.lengthPage);
    right.heading(
        QStringLiteral("%1 (%2 km)").arg(qtText(bus::kCountPage.title), qtText(report.length)));
    writeResults(right, report.verdict.countPage);
    out.skip(std::max(left.y(), right.y()) - out.y());

    out.heading(report.bus.empty()
                    ? QStringLiteral("Grenzen je Baudrate für %1 Zähler").arg(qtText(report.meters))
                    : QStringLiteral("Grenzen je Baudrate für %1 Zähler im Bus %2")
                          .arg(qtText(report.busMeters), qtText(report.bus)));
    out.row({{12, QStringLiteral("Baudrate")},
             {90, QStringLiteral("begrenzt durch")},
             {210, QStringLiteral("Reserve der anderen Regel")}},
            true);
    writeLimits(out, report);

    out.skip(10);
    // A named master's lines take room the chart gives up, so that the rules still end the page.
    const double kChartPoints = heading.master.isEmpty() ? 420 : 280;
    const QRectF chartFrame((kA4Width - kChartPoints) / 2, out.y(), kChartPoints,
                            kChartPoints * kChartHeight / kChartWidth);
    // Its text as large as the report's small print.
    paintChartScaled(painter, chartFrame, report.chart, 9);
    out.skip(chartFrame.height() + 4);

    out.heading(QStringLiteral("Regeln"));
    // The rules end the page: where a segment's own rules make them longer than the room above
    // the footer, in a smaller face, down to 7 pt.
    const QString rulesUsed = qtText(plan::rulesText(rules));
    double points = 9;
    while (points > 7 && out.y() + 4 +
                                 QFontMetricsF(documentFont(points))
                                     .boundingRect(QRectF(0, 0, kTextWidth, kA4Height),
                                                   Qt::TextWordWrap, rulesUsed)
                                     .height() >
                             kA4Height - kReportFooter)
        --points;
    out.paragraph(rulesUsed, points);
}

void setUpReportPdf(QPdfWriter &pdf, const QString &title)
{
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(72);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("mbuscalc"));
}

bool writeReport(const plan::SegmentReport &report, QIODevice &device, const QStringList &master)
{
    QPdfWriter pdf(&device);
    const QString title = QStringLiteral("M-Bus Segmentbericht");
    setUpReportPdf(pdf, title);
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    paintSegmentReport(painter, report,
                       {title,
                        {QStringLiteral("Erstellt am %1")
                             .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))},
                        master});
    return painter.end();
}

} // namespace draw
