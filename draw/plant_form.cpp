#include "draw/plant_form.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include "draw/page.h"
#include "draw/report.h"
#include "draw/typeset.h"
#include "plan/segment_report.h"

namespace draw {

namespace {

using plan::JudgedSegment;
using plan::PlantSegment;

constexpr double kFooterTop = kA4Height - 34; // the footer's line; nothing is drawn below
constexpr double kRowHeight = 12;
constexpr double kTableTopFirst = 196; // below the plant's verdict on the first page
constexpr double kTableTopOther = kMargin;

struct Column {
    const char *title;
    double width;
};

// The summary's columns: together the page's width inside its margins.
constexpr Column kColumns[] = {
    {"Segment", 62}, {"Kabel", 80},        {"R", 34},      {"C", 34},          {"N", 32},
    {"L", 38},       {"Höchste Rate", 58}, {"Grenze", 52}, {"Reserve km", 52}, {"Zähler", 53},
};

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

class FormPainter {
public:
    FormPainter(QPainter &painter, QPagedPaintDevice &pages, const PlantForm &form)
        : m_painter(painter), m_device(pages), m_form(form),
          m_pages(summaryPages(form.segments.size()) + static_cast<int>(form.segments.size()))
    {
    }

    void summary()
    {
        const bus::Rate *next = m_form.plant.nextRate();
        double header = plantHeading();
        std::size_t row = 0;
        for (;;) {
            const std::size_t room = rowsBelow(header);
            double y = tableHeader(header);
            for (std::size_t i = 0; i < room && row < m_form.segments.size(); ++i, ++row) {
                const JudgedSegment &judged = m_form.segments[row];
                // Marked: the segments that keep the plant from the next rate.
                const bool fails = next != nullptr && !worksAt(judged, *next);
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
            ReportHeading heading{QStringLiteral("Segment %1").arg(qtText(s.name)), {}};
            if (!s.cable.empty())
                heading.lines << QStringLiteral("Kabel: %1").arg(qtText(s.cable));
            if (!s.remarks.empty())
                heading.lines << QStringLiteral("Bemerkungen: %1").arg(qtText(s.remarks));
            heading.lines << QStringLiteral("Zeile %1 der Anlagendatei").arg(s.line);
            if (!s.rowError.empty()) {
                m_painter.setFont(documentFont(20, true));
                m_painter.setPen(Qt::black);
                drawFitted(m_painter, kMargin, kMargin + 14, kTextWidth, heading.title);
                m_painter.setFont(documentFont(10, true));
                m_painter.setPen(kFailsColour);
                drawFitted(
                    m_painter, kMargin, kMargin + 46, kTextWidth,
                    QStringLiteral("Die Zeile ist nicht lesbar: %1").arg(qtText(s.rowError)));
            } else {
                paintSegmentReport(
                    m_painter,
                    plan::reportSegment({s.resistance, s.capacitance, s.meters, s.length},
                                        judged.verdict, m_form.separator),
                    heading);
            }
            footer();
        }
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
    void nextPage()
    {
        m_device.newPage();
        ++m_page;
    }

    static bool worksAt(const JudgedSegment &judged, const bus::Rate &rate)
    {
        if (judged.status != bus::Status::Ok)
            return false;
        for (const plan::RateVerdict &at : judged.verdict.rates)
            if (at.rate == &rate)
                return at.works;
        return false;
    }

    // The title, the plant file and the plant's verdict; where the table begins.
    double plantHeading()
    {
        const double width = kTextWidth;
        m_painter.setPen(Qt::black);
        m_painter.setFont(documentFont(20, true));
        m_painter.drawText(QPointF(kMargin, kMargin + 14), QStringLiteral("M-Bus Anlagenplan"));
        m_painter.setFont(documentFont(10));
        drawFitted(m_painter, kMargin, kMargin + 38, width,
                   QStringLiteral("Anlagendatei %1, %2 %3; erstellt am %4")
                       .arg(qtText(m_form.fileName))
                       .arg(m_form.segments.size())
                       .arg(m_form.segments.size() == 1 ? QStringLiteral("Segment")
                                                        : QStringLiteral("Segmente"))
                       .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));

        const bus::Rate *rate = m_form.plant.highestRate();
        m_painter.setFont(documentFont(13, true));
        m_painter.setPen(rate != nullptr ? kWorksColour : kFailsColour);
        drawFitted(m_painter, kMargin, kMargin + 66, width,
                   rate != nullptr
                       ? QStringLiteral("Höchste Baudrate der Anlage: %1").arg(qtText(rate->label))
                       : QStringLiteral("Die Anlage arbeitet bei keiner Baudrate."));
        m_painter.setFont(documentFont(10));
        m_painter.setPen(Qt::black);
        drawFitted(m_painter, kMargin, kMargin + 84, width,
                   rate != nullptr
                       ? QStringLiteral("Das schwächste Segment bestimmt sie: bei ihr arbeitet "
                                        "jedes Segment.")
                       : QStringLiteral("Ein Segment arbeitet bei keiner Baudrate, oder seine "
                                        "Zeile ist nicht lesbar."));
        const bus::Rate *next = m_form.plant.nextRate();
        const std::vector<std::string> failing = m_form.plant.failing();
        QStringList names;
        for (const std::string &name : failing)
            names << qtText(name);
        if (next != nullptr) {
            m_painter.setPen(kFailsColour);
            drawFitted(m_painter, kMargin, kMargin + 102, width,
                       QStringLiteral("Bei %1 %2 %3 von %4 %5 (markiert): %6")
                           .arg(qtText(next->label))
                           .arg(failing.size() == 1 ? QStringLiteral("scheitert")
                                                    : QStringLiteral("scheitern"))
                           .arg(failing.size())
                           .arg(m_form.segments.size())
                           .arg(m_form.segments.size() == 1 ? QStringLiteral("Segment")
                                                            : QStringLiteral("Segmenten"))
                           .arg(names.join(QStringLiteral(", "))));
        } else {
            drawFitted(m_painter, kMargin, kMargin + 102, width,
                       QStringLiteral("Jedes Segment arbeitet bei %1.")
                           .arg(qtText(bus::kRates.back().label)));
        }
        m_painter.setPen(Qt::black);
        m_painter.setFont(documentFont(8));
        drawFitted(m_painter, kMargin, kMargin + 122, width,
                   QStringLiteral("R in Ohm/km, C in nF/km, L in km. Grenze und Reserve bei der "
                                  "höchsten Baudrate des Segments,"));
        drawFitted(m_painter, kMargin, kMargin + 132, width,
                   QStringLiteral("wo es keine hat bei %1; eine negative Reserve sagt, wie viel "
                                  "fehlt.")
                       .arg(qtText(bus::kRates.front().label)));
        return kTableTopFirst;
    }

    double tableHeader(double y)
    {
        m_painter.setFont(documentFont(8, true));
        m_painter.setPen(Qt::black);
        double x = kMargin;
        for (const Column &column : kColumns) {
            drawFitted(m_painter, x, y, column.width - 4, QString::fromUtf8(column.title));
            x += column.width;
        }
        m_painter.drawLine(QPointF(kMargin, y + 3), QPointF(kA4Width - kMargin, y + 3));
        return y + kRowHeight;
    }

    double tableRow(double y, const JudgedSegment &judged, bool fails)
    {
        if (fails)
            m_painter.fillRect(QRectF(kMargin, y - 9, kTextWidth, kRowHeight),
                               QColor(0xf6, 0xd0, 0xd0));
        m_painter.setFont(documentFont(8, fails));
        m_painter.setPen(Qt::black);
        const PlantSegment &s = judged.segment;
        QStringList cells{qtText(s.name),        qtText(s.cable),  qtText(s.resistance),
                          qtText(s.capacitance), qtText(s.meters), qtText(s.length)};
        const plan::SegmentVerdict &v = judged.verdict;
        if (judged.status != bus::Status::Ok) {
            cells << qtText(judged.message);
        } else {
            const plan::RateVerdict &shown = v.shownRate();
            cells << (v.highestRate != nullptr ? qtText(v.highestRate->label)
                                               : QStringLiteral("keine"))
                  << qtText(plan::limitName(shown.limit))
                  << (shown.possible ? qtText(shown.marginKm) : QStringLiteral("kein Segment"))
                  << qtText(shown.marginMeters);
        }
        double x = kMargin;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // A failure's message takes the room of the verdict's columns.
            double width = kColumns[i].width;
            if (judged.status != bus::Status::Ok && i == 6) {
                width = kA4Width - kMargin - x;
                m_painter.setPen(kFailsColour);
            }
            drawFitted(m_painter, x, y, width - 4, cells[i]);
            x += kColumns[i].width;
        }
        return y + kRowHeight;
    }

    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    const PlantForm &m_form;
    int m_pages;
    int m_page = 1;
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
    pages.segmentPages();
}

} // namespace draw
