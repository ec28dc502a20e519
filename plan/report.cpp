/*
 * Paints a single A4 page of a report on one M-Bus segment: its inputs, the verdict judgeSegment
 * gives, the two result pages side by side, each rate's limiting rule, the chart and the rules in
 * words. Writer keeps a running vertical position, and each call draws below the last, so the
 * order of calls in paintSegmentReport is the order down the page. Two more Writers share the
 * painter for the side-by-side columns, and the main one then skips past the taller of them. All
 * coordinates are points, which holds because setUpReportPdf sets a resolution of 72 and no
 * margins; writeReport joins the two for a device.
 */
#include "plan/report.h"
#include "plan/typeset.h"

#include <optional>

#include <QDate>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "bus/conversions.h"
#include "plan/chart.h"
#include "plan/page_answer.h"
#include "plan/verdict.h"

namespace plan {

namespace {

// Page coordinates are points: A4 is 595 x 842 at 72 per inch.
constexpr double kMargin = 50;
// With kMargin on either side, a full-width column is 595 − 100 = 495 points wide.
constexpr double kPageWidth = 595;

// A typed text with its unit, as the window shows it beside the field.
QString withUnit(std::string_view typed, std::string_view unit)
{
    // An empty unit adds no trailing space: "12" with "km" gives "12 km", and with "" just "12".
    return unit.empty() ? qtText(typed) : qtText(typed) + QLatin1Char(' ') + qtText(unit);
}

// Writes lines top to bottom, in a column of the page (by default the whole width inside the
// margins).
class Writer {
public:
    // m_y is the baseline of the last line drawn, not a top edge: each line first steps down by
    // its font's height and then draws on the new m_y.
    explicit Writer(QPainter &painter, double y = kMargin, double left = kMargin,
                    double width = kPageWidth - 2 * kMargin)
        : m_painter(painter), m_left(left), m_width(width), m_y(y)
    {
    }

    void heading(const QString &line)
    {
        // Ten points above and two below set a heading apart from the lines around it.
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
        // Every cell of a row shares one baseline, one line height below the last, at the
        // m_rowPoints size.
        m_painter.setFont(documentFont(m_rowPoints, bold));
        m_painter.setPen(Qt::black);
        m_y += QFontMetricsF(m_painter.font()).height();
        // A cell ends where the next begins, however long the typed text it quotes.
        for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
            const auto next = std::next(cell);
            // Each cell may run to 8 points short of the next cell's offset, and the last one to
            // the column's width; with cells at 12 and 110, the first is cut to 90 points.
            const double end = next != cells.end() ? next->first - 8 : m_width;
            draw(cell->second, m_left + cell->first, end - cell->first);
        }
    }
    // A label and its value in two columns.
    void row(const QString &label, const QString &value)
    {
        // The value column starts at 180 points, or at 58 % of a narrower column: 137.75 points in
        // a half-page column of 237.5.
        row({{12, label}, {std::min(180.0, m_width * 0.58), value}});
    }
    // A line that wraps where it is too long for the column, indented.
    void sentence(const QString &line, double indent, QColor colour)
    {
        m_painter.setFont(documentFont(10));
        m_painter.setPen(colour);
        const QFontMetricsF metrics(m_painter.font());
        // The box's top is placed so that its first line's baseline falls one font height below
        // m_y, just as put() would draw it.
        const QRectF box(m_left + indent, m_y + metrics.height() - metrics.ascent(),
                         m_width - indent, 200);
        QRectF used;
        m_painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line, &used);
        // Moves m_y back from the bottom of the last wrapped line to a baseline, so the next line
        // steps down from it with the usual spacing.
        m_y = used.bottom() - (metrics.height() - metrics.ascent()) + metrics.descent();
    }
    // Wrapped lines.
    void paragraph(const QString &text, double points = 9, QColor colour = Qt::black,
                   bool bold = false)
    {
        m_painter.setFont(documentFont(points, bold));
        m_painter.setPen(colour);
        // Unlike sentence, a paragraph starts 4 points below m_y and leaves m_y at the bottom of
        // its text rather than on a baseline.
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
        // Text too long for its width is cut with an ellipsis rather than wrapped or left to run
        // into the next column.
        m_painter.drawText(QPointF(x, m_y), metrics.elidedText(text, Qt::ElideRight, width));
    }

    QPainter &m_painter;
    double m_left;
    double m_width;
    double m_y;
    double m_rowPoints = 10; // the size of the rows' text
};

// The results of one page as the window shows them, or its message where it stopped.
void writeResults(Writer &out, const PageAnswer &answer)
{
    const bus::PageDescription &page = answer.page();
    // Only the first written() results are shown. The summary caption goes in as a bold row just
    // before the result at summaryStart, and any outcome other than Ok adds its message in red
    // below them.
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
        out.line(qtText(answer.outcome().message), 12, true, QColor(0xb0, 0x00, 0x00));
}

// For each rate: the rule that limits the cable for N meters, and what the other rule leaves.
void writeLimits(Writer &out, const ReportRequest &request, const PageAnswer &lengthPage)
{
    const char sep = request.separator;
    const auto supply = lengthPage.value(bus::Field::Edit4, sep);
    const auto capacitance = lengthPage.find(bus::Field::Edit5);
    for (const bus::Rate &rate : bus::kRates) {
        const auto rateLength = lengthPage.value(rate.length, sep);
        const QString name = qtText(rate.label);
        // Where any of the three figures cannot be taken from the length page, the row holds that
        // page's outcome message in place of a verdict.
        if (!supply || !capacitance || !rateLength) {
            out.row({{12, name}, {90, qtText(lengthPage.outcome().message)}});
            continue;
        }
        const std::string_view rateText = *lengthPage.find(rate.length);
        // Where the supply's value is no more than the rate's length, the row names supplyName()
        // as the limit and shows Edit5's capacitance against the rate's budget in nF.
        if (*supply <= *rateLength) {
            out.row({{12, name},
                     {90, supplyName()},
                     {210, QStringLiteral("Kapazität: %1 nF von %2 nF")
                               .arg(qtText(*capacitance))
                               .arg(rate.budgetNf)}});
        } else if (*rateLength <= 0) {
            // A rate length of zero or less is worded as no segment at all.
            out.row({{12, name},
                     {90, QStringLiteral("Kapazität")},
                     {210, QStringLiteral("kein Segment: die Zähler allein brauchen mehr als %1 nF")
                               .arg(rate.budgetNf)}});
        } else {
            // What the supply allows on the shorter cable that the capacitance permits.
            const PageAnswer atRateLength = answerPage(
                bus::kCountPage, {request.resistance, request.capacitance, rateText}, sep);
            const auto allowed = atRateLength.find(bus::Field::Edit19);
            out.row({{12, name},
                     {90, QStringLiteral("Kapazität (%1 km)").arg(qtText(rateText))},
                     {210, QStringLiteral("Versorgung: %1 von %2 Zählern")
                               .arg(qtText(request.meters))
                               .arg(allowed ? qtText(*allowed)
                                            : qtText(atRateLength.outcome().message))}});
        }
    }
}

// The segment's verdict: the highest rate, then one sentence a rate; or the failure that
// leaves it without one.
void writeVerdict(Writer &out, const SegmentVerdict &verdict)
{
    const QColor works(0x10, 0x70, 0x20);
    const QColor fails(0xb0, 0x00, 0x00);
    // An unjudged verdict gets only its message in red, and no rate sentences follow it.
    if (!verdict.judged()) {
        out.line(QStringLiteral("Kein Urteil: %1").arg(qtText(verdict.outcome.message)), 12, true,
                 fails);
        return;
    }
    // The highest rate is shown in green where one works and in red where none does; each rate's
    // sentence then follows in its own colour.
    out.line(verdict.highestRate != nullptr
                 ? QStringLiteral("Höchste Baudrate, bei der das Segment arbeitet: %1")
                       .arg(qtText(verdict.highestRate->label))
                 : QStringLiteral("Das Segment arbeitet bei keiner Baudrate."),
             12, true, verdict.highestRate != nullptr ? works : fails);
    for (const RateVerdict &rate : verdict.rates)
        out.sentence(qtText(verdictSentence(rate)), 12, rate.works ? works : fails);
}

// The rules the results follow, worded from the core's own constants.
QString rulesText()
{
    const auto number = [](bus::Extended value) {
        // Writes numbers as FloatToStr does with ',', so the rules read with a decimal comma.
        return QString::fromStdString(bus::FloatToStr(value, ','));
    };
    QStringList budgets;
    for (const bus::Rate &rate : bus::kRates)
        budgets << QStringLiteral("bei %1 %2 nF").arg(qtText(rate.label)).arg(rate.budgetNf);
    // The last budget is taken off so that the sentence joins the others with commas and that one
    // with "und": with budgets A, B and C it reads "A, B und C".
    const QString lastBudget = budgets.takeLast();
    // kAmpsPerMeter is multiplied by 1000 so the current is worded in mA.
    return QStringLiteral(
               "Versorgung: jeder Zähler nimmt %1 mA auf, und der Spannungsabfall auf dem Kabel "
               "(Kabelwiderstand mal Länge mal Strom) darf %2 V erreichen. Kapazität: jeder "
               "Zähler zählt 1 nF zur Kapazität des Kabels; die Summe darf %3 und %4 erreichen. "
               "Die Zusammenfassung nennt stets %5 Bits/s. Alle Werte sind die Ergebnisse, die "
               "das Programm mbusplan für dieselben Eingaben zeigt.")
        .arg(number(bus::kAmpsPerMeter * 1000), number(bus::kSupplyVolts),
             budgets.join(QStringLiteral(", ")), lastBudget, qtText(bus::kSummaryBaud));
}

} // namespace

void paintSegmentReport(QPainter &painter, const ReportRequest &request,
                        const ReportHeading &heading)
{
    const char sep = request.separator;
    // The verdict carries both page answers, so the length and count pages are computed once and
    // used again below.
    const SegmentVerdict verdict = judgeSegment(
        {request.resistance, request.capacitance, request.meters, request.length}, sep);
    const PageAnswer &lengthPage = verdict.lengthPage;
    const PageAnswer &countPage = verdict.countPage;
    // Empty where the meters text is no integer; it only decides the chart's marker.
    const auto meterCount = bus::tryStrToInt(request.meters);

    Writer out(painter);
    // An empty line moves m_y down one 10-point line. The title is then drawn on the painter
    // directly at 20 points, outside the Writer, and the skip of 12 points makes room for its
    // larger size.
    out.line(QString(), 0);
    painter.setFont(documentFont(20, true));
    painter.drawText(QPointF(kMargin, kMargin + 14),
                     QFontMetricsF(painter.font())
                         .elidedText(heading.title, Qt::ElideRight, kPageWidth - 2 * kMargin));
    out.skip(12);
    for (const QString &line : heading.lines)
        out.line(line);

    out.heading(QStringLiteral("Eingaben"));
    // Takes the first three inputs from the length page and the length from the count page's third
    // input, for their labels and units.
    const auto &[resistance, capacitance, meters] = bus::kLengthPage.inputs;
    const bus::InputField &length = bus::kCountPage.inputs[2];
    out.row({{12, qtText(resistance.label)},
             {110, withUnit(request.resistance, resistance.unit)},
             {280, qtText(meters.label)},
             {380, withUnit(request.meters, meters.unit)}});
    out.row({{12, qtText(capacitance.label)},
             {110, withUnit(request.capacitance, capacitance.unit)},
             {280, qtText(length.label)},
             {380, withUnit(request.length, length.unit)}});

    out.heading(QStringLiteral("Urteil für %1 Zähler auf %2 km")
                    .arg(qtText(request.meters), qtText(request.length)));
    writeVerdict(out, verdict);

    // Both pages side by side, each in its half of the page.
    constexpr double kColumn = (kPageWidth - 2 * kMargin - 20) / 2;
    // Each column is (595 − 100 − 20) / 2 = 237.5 points wide with a 20-point gap, so the right
    // one starts at 307.5; both start at the main Writer's current position.
    Writer left(painter, out.y(), kMargin, kColumn);
    Writer right(painter, out.y(), kMargin + kColumn + 20, kColumn);
    // Smaller rows, so that the longest label and a 15-digit value fit half the page.
    left.setRowPoints(9);
    right.setRowPoints(9);
    left.heading(QStringLiteral("%1 (%2 Zähler)")
                     .arg(qtText(bus::kLengthPage.title), qtText(request.meters)));
    writeResults(left, lengthPage);
    right.heading(
        QStringLiteral("%1 (%2 km)").arg(qtText(bus::kCountPage.title), qtText(request.length)));
    writeResults(right, countPage);
    // The main Writer resumes below whichever column ran longer.
    out.skip(std::max(left.y(), right.y()) - out.y());

    out.heading(QStringLiteral("Grenzen je Baudrate für %1 Zähler").arg(qtText(request.meters)));
    out.row({{12, QStringLiteral("Baudrate")},
             {90, QStringLiteral("begrenzt durch")},
             {210, QStringLiteral("Reserve der anderen Regel")}},
            true);
    writeLimits(out, request, lengthPage);

    out.skip(10);
    constexpr double kChartPoints = 420;
    // The chart is 420 points wide and centred, at (595 − 420) / 2 = 87.5 from the left, with a
    // height that keeps the proportions of kChartWidth to kChartHeight.
    const QRectF chartFrame((kPageWidth - kChartPoints) / 2, out.y(), kChartPoints,
                            kChartPoints * kChartHeight / kChartWidth);
    painter.save();
    // Moves and scales the painter so paintChart draws in its own kChartWidth by kChartHeight
    // units; restore() undoes this before any more text is written.
    painter.translate(chartFrame.topLeft());
    painter.scale(chartFrame.width() / kChartWidth, chartFrame.height() / kChartHeight);
    // Set only for a whole count from 1 to kMaxChartMeters, and passed as nullopt otherwise.
    const std::optional<int> marker =
        meterCount && *meterCount >= 1 && *meterCount <= kMaxChartMeters
            ? std::optional<int>(*meterCount)
            : std::nullopt;
    paintChart(painter, QRectF(0, 0, kChartWidth, kChartHeight),
               chartData(request.resistance, request.capacitance, sep, kDefaultChartMeters, marker,
                         request.length));
    painter.restore();
    // The chart was drawn outside the Writer, so its height plus 4 points has to be skipped by
    // hand.
    out.skip(chartFrame.height() + 4);

    out.heading(QStringLiteral("Regeln"));
    out.paragraph(rulesText());
}

void setUpReportPdf(QPdfWriter &pdf, const QString &title)
{
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // A resolution of 72 with no margins makes one device unit one point from the page's corner,
    // which every coordinate in this file relies on.
    pdf.setResolution(72);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("mbuscalc"));
}

bool writeReport(const ReportRequest &request, QIODevice &device)
{
    QPdfWriter pdf(&device);
    const QString title = QStringLiteral("M-Bus Segmentbericht");
    setUpReportPdf(pdf, title);
    QPainter painter;
    // Returns false where the painter cannot begin on the PDF, and otherwise the result of end().
    if (!painter.begin(&pdf))
        return false;
    paintSegmentReport(painter, request,
                       {title,
                        {QStringLiteral("Erstellt am %1")
                             .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))}});
    return painter.end();
}

} // namespace plan
