/*
 * Renders an A4 PDF report of the bus calculations for one set of inputs. writeReport computes the
 * length page from R, C and N and the count page from R, C and L. It then draws the title, the
 * inputs, both pages' results through writeResults, a per-rate limits table through writeLimits, a
 * chart and a fixed rules paragraph. Writer keeps one vertical position that every drawing call
 * advances, so sections appear top to bottom in the order they are written. Numbers are compared
 * after parsing with the request's decimal separator, but are printed as the pages returned them.
 */
#include "cli/report.h"

#include <optional>

#include <QDate>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "bus/conversions.h"
#include "cli/chart.h"
#include "cli/fields.h"
#include "cli/page_answer.h"

namespace cli {

namespace {

// Page coordinates are points: A4 is 595 x 842 at 72 per inch.
constexpr double kMargin = 50;
// Text starting at offset x may run to kPageWidth - kMargin; for x = kMargin that leaves 495
// points before it is elided.
constexpr double kPageWidth = 595;

// The size is passed explicitly because a string_view need not end in a null byte.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Sizes are set in pixels; with the PDF writer at 72 dpi one pixel is one point, so reportFont(10)
// gives 10-point text.
QFont reportFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(points));
    font.setBold(bold);
    return font;
}

// Returns nullopt both where the page wrote no such field and where its text does not parse with
// the separator, so callers treat the two alike.
std::optional<double> valueOf(const PageAnswer &answer, bus::Field field, char separator)
{
    const std::string *shown = answer.find(field);
    if (!shown)
        return std::nullopt;
    const auto value = bus::tryStrToFloat(*shown, separator);
    if (!value)
        return std::nullopt;
    return static_cast<double>(*value);
}

// Writes lines top to bottom.
class Writer {
public:
    explicit Writer(QPainter &painter) : m_painter(painter) {}

    void heading(const QString &line)
    {
        // Ten points above and two below set a heading apart from the lines around it.
        m_y += 10;
        put(line, reportFont(13, true), kMargin);
        m_y += 2;
    }
    void line(const QString &line, double indent = 0, bool bold = false, QColor colour = Qt::black)
    {
        put(line, reportFont(10, bold), kMargin + indent, colour);
    }
    // Cells of one line at the given offsets from the left margin.
    void row(std::initializer_list<std::pair<double, QString>> cells, bool bold = false)
    {
        m_painter.setFont(reportFont(10, bold));
        m_painter.setPen(Qt::black);
        // The line height is added once, so every cell of the row shares one baseline.
        m_y += QFontMetricsF(m_painter.font()).height();
        // A cell ends where the next begins, however long the typed text it quotes.
        for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
            const auto next = std::next(cell);
            // With the label/value row, the label at 12 gets 180 - 8 - 12 = 160 points, and the
            // value at 180 runs to 495, a width of 315 that ends at the right margin.
            const double end = next != cells.end() ? next->first - 8 : kPageWidth - 2 * kMargin;
            draw(cell->second, kMargin + cell->first, end - cell->first);
        }
    }
    // A label and its value in two columns.
    void row(const QString &label, const QString &value) { row({{12, label}, {180, value}}); }
    void paragraph(const QString &text)
    {
        m_painter.setFont(reportFont(9));
        m_painter.setPen(Qt::black);
        const QRectF box(kMargin, m_y + 4, kPageWidth - 2 * kMargin, 200);
        QRectF used;
        m_painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text, &used);
        // m_y becomes the bottom of the rectangle the wrapped text actually used, not of the
        // 200-point box, so following lines start right below the paragraph.
        m_y = used.bottom();
    }
    double y() const { return m_y; }
    void skip(double points) { m_y += points; }

private:
    void put(const QString &text, const QFont &font, double x, QColor colour = Qt::black)
    {
        m_painter.setFont(font);
        m_painter.setPen(colour);
        m_y += QFontMetricsF(font).height();
        draw(text, x, kPageWidth - kMargin - x);
    }
    void draw(const QString &text, double x, double width)
    {
        const QFontMetricsF metrics(m_painter.font());
        // Text wider than the cell is cut and ends in an ellipsis rather than running into the
        // next cell.
        m_painter.drawText(QPointF(x, m_y), metrics.elidedText(text, Qt::ElideRight, width));
    }

    QPainter &m_painter;
    // Baseline of the last line drawn; each line first adds its font's height, so the first line
    // sits one line height below the top margin.
    double m_y = kMargin;
};

// The results of one page as the window shows them, or its message where it stopped.
void writeResults(Writer &out, const PageAnswer &answer)
{
    const auto fields = pageFields(answer.page);
    // Only the fields the page wrote are listed, so a page that stopped early shows its results up
    // to that point, followed by its message.
    for (std::size_t i = 0; i < answer.written; ++i) {
        // The last three fields form the window's summary column.
        if (i == fields.size() - 3)
            out.row({{12, QStringLiteral("Zusammenfassung:")}}, true);
        const FieldNames &names = namesOf(fields[i]);
        QString value = text(answer.texts[i]);
        if (!names.unit.empty())
            value += QLatin1Char(' ') + text(names.unit);
        out.row(text(names.label), value);
    }
    if (answer.outcome.status != Status::Ok)
        out.line(text(answer.outcome.message), 12, true, QColor(0xb0, 0x00, 0x00));
}

// A baud rate, the page field holding the cable length its capacitance budget allows, and that
// budget in nF as the rules paragraph states it.
struct Rate {
    const char *name;
    bus::Field length;
    int budgetNf;
};

constexpr Rate kRates[] = {
    {"300 Bits/s", bus::Field::Edit13, 1000},
    {"2400 Bits/s", bus::Field::Edit14, 300},
    {"9600 Bits/s", bus::Field::Edit15, 100},
};

// For each rate: the rule that limits the cable for N meters, and what the other rule leaves.
void writeLimits(Writer &out, const ReportRequest &request, const PageAnswer &lengthPage)
{
    const char sep = request.separator;
    const auto supply = valueOf(lengthPage, bus::Field::Edit4, sep);
    const std::string *capacitance = lengthPage.find(bus::Field::Edit5);
    for (const Rate &rate : kRates) {
        const auto rateLength = valueOf(lengthPage, rate.length, sep);
        const QString name = QString::fromLatin1(rate.name);
        // Where any of the three values is missing or does not parse, the row shows only the
        // page's message for that rate.
        if (!supply || !capacitance || !rateLength) {
            out.row({{12, name}, {90, text(lengthPage.outcome.message)}});
            continue;
        }
        const std::string *rateText = lengthPage.find(rate.length);
        // Whichever length is smaller names the limiting rule; for example, a supply length of 2
        // against a rate length of 3.5 means the supply limits, and the capacitance used is shown
        // against the rate's budget.
        if (*supply <= *rateLength) {
            out.row({{12, name},
                     {90, QStringLiteral("Versorgung (16 V)")},
                     {210, QStringLiteral("Kapazität: %1 nF von %2 nF")
                               .arg(text(*capacitance))
                               .arg(rate.budgetNf)}});
        } else if (*rateLength <= 0) {
            // A rate length of zero or less means the meters' own capacitance already exceeds the
            // budget, so no segment length is possible.
            out.row({{12, name},
                     {90, QStringLiteral("Kapazität")},
                     {210, QStringLiteral("kein Segment: die Zähler allein brauchen mehr als %1 nF")
                               .arg(rate.budgetNf)}});
        } else {
            // What the supply allows on the shorter cable that the capacitance permits.
            const PageAnswer atRateLength =
                answerPage(Page::Count, {request.resistance, request.capacitance, *rateText}, sep);
            // The count page is rerun with the rate's length text as L, and its Edit19 text is
            // shown as the number the supply allows there; where it is absent, that run's message
            // takes its place.
            const std::string *allowed = atRateLength.find(bus::Field::Edit19);
            out.row(
                {{12, name},
                 {90, QStringLiteral("Kapazität (%1 km)").arg(text(*rateText))},
                 {210, QStringLiteral("Versorgung: %1 von %2 Zählern")
                           .arg(text(request.meters))
                           .arg(allowed ? text(*allowed) : text(atRateLength.outcome.message))}});
        }
    }
}

} // namespace

bool writeReport(const ReportRequest &request, const QString &fileName, QString *error)
{
    const char sep = request.separator;
    // Both pages are computed before the PDF is opened, and the limits table reuses lengthPage, so
    // each calculation runs once.
    const PageAnswer lengthPage =
        answerPage(Page::Length, {request.resistance, request.capacitance, request.meters}, sep);
    const PageAnswer countPage =
        answerPage(Page::Count, {request.resistance, request.capacitance, request.length}, sep);
    // N is parsed as an integer only to place the chart marker.
    const auto meters = bus::tryStrToInt(request.meters);

    QPdfWriter pdf(fileName);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Zero margins and 72 dpi put device coordinates in points from the paper's edge, matching
    // kMargin and kPageWidth.
    pdf.setResolution(72);
    pdf.setTitle(QStringLiteral("M-Bus Segmentbericht"));
    pdf.setCreator(QStringLiteral("mbuscalc"));
    QPainter painter;
    // error is written only on this path, so it must point to a QString when begin can fail.
    if (!painter.begin(&pdf)) {
        *error = QStringLiteral("cannot write %1").arg(fileName);
        return false;
    }

    Writer out(painter);
    // An empty 10-point line moves the writer's position below the title, which is drawn directly
    // at the margin in 20-point type.
    out.line(QString(), 0);
    painter.setFont(reportFont(20, true));
    painter.drawText(QPointF(kMargin, kMargin + 14), QStringLiteral("M-Bus Segmentbericht"));
    out.skip(12);
    out.line(QStringLiteral("Erstellt am %1")
                 .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));

    out.heading(QStringLiteral("Eingaben"));
    out.row({{12, QStringLiteral("Kabelwiderstand")},
             {110, text(request.resistance) + QStringLiteral(" Ohm/km")},
             {280, QStringLiteral("Anzahl der Zähler:")},
             {380, text(request.meters)}});
    out.row({{12, QStringLiteral("Kabelkapazität")},
             {110, text(request.capacitance) + QStringLiteral(" nF/km")},
             {280, QStringLiteral("Kabellänge:")},
             {380, text(request.length) + QStringLiteral(" km")}});

    out.heading(QStringLiteral("Berechnung der Länge (%1 Zähler)").arg(text(request.meters)));
    writeResults(out, lengthPage);
    out.heading(QStringLiteral("Berechnung der Zähleranzahl (%1 km)").arg(text(request.length)));
    writeResults(out, countPage);

    out.heading(QStringLiteral("Grenzen je Baudrate für %1 Zähler").arg(text(request.meters)));
    out.row({{12, QStringLiteral("Baudrate")},
             {90, QStringLiteral("begrenzt durch")},
             {210, QStringLiteral("Reserve der anderen Regel")}},
            true);
    writeLimits(out, request, lengthPage);

    out.skip(10);
    constexpr double kChartPoints = 420;
    // The chart is 420 points wide and centred, starting at (595 - 420) / 2 = 87.5, with its
    // height keeping the chart's own aspect ratio.
    const QRectF chartFrame((kPageWidth - kChartPoints) / 2, out.y(), kChartPoints,
                            kChartPoints * kChartHeight / kChartWidth);
    painter.save();
    painter.translate(chartFrame.topLeft());
    // After this transform the chart is painted in its own kChartWidth by kChartHeight units.
    painter.scale(chartFrame.width() / kChartWidth, chartFrame.height() / kChartHeight);
    const std::optional<int> marker =
        meters && *meters >= 1 && *meters <= 100000 ? std::optional<int>(*meters) : std::nullopt;
    paintChart(painter, QRectF(0, 0, kChartWidth, kChartHeight),
               chartData(request.resistance, request.capacitance, sep, 250, marker));
    // Restoring undoes the translate and scale before text drawing continues in page points.
    painter.restore();
    out.skip(chartFrame.height() + 4);

    out.heading(QStringLiteral("Regeln"));
    out.paragraph(QStringLiteral(
        "Versorgung: jeder Zähler nimmt 1,5 mA auf, und der Spannungsabfall auf dem Kabel "
        "(Kabelwiderstand mal Länge mal Strom) darf 16 V erreichen. Kapazität: jeder Zähler zählt "
        "1 nF zur Kapazität des Kabels; die Summe darf bei 300 Bits/s 1000 nF, bei 2400 Bits/s "
        "300 nF und bei 9600 Bits/s 100 nF erreichen. Die Zusammenfassung nennt stets 2400 Bits/s. "
        "Alle Werte sind die Ergebnisse, die das Programm mbusplan für dieselben Eingaben zeigt."));
    // The result of end() is returned without setting error, so a failure here leaves error
    // untouched.
    return painter.end();
}

} // namespace cli
