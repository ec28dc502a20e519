/*
 * Shows one judged plant segment in a panel of read-only widgets, built once in the constructor
 * and refilled by showSegment and showBus. The left column holds the heading, the inputs as
 * judged, the two pages of result fields, the fixed window's note, and the rules and commissioning
 * boxes. The right column holds the verdict (one sentence per rate, in bus::kRates order), the
 * bus-and-master box (hidden while it has nothing), and the chart. Each show method empties or
 * hides what it has no data for, so showSegment with no segment leaves none of the previous row's
 * values in the fields and texts it fills.
 */
#include "planner/segment_detail.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "bus/conversions.h"
#include "draw/page.h"
#include "draw/typeset.h"
#include "plan/bus_diagram.h"
#include "plan/commissioning.h"
#include "plan/master_words.h"
#include "plan/segment_report.h"
#include "plan/verdict_words.h"
#include "planner/bus_diagram_widget.h"
#include "planner/cell_text.h"
#include "planner/chart_widget.h"
#include "planner/verdict_colour.h"

namespace planner {

namespace {

using draw::qtText;

// Plain text because segment names and cells come from the plant file; the label is the parent's
// child, and the parent deletes it.
QLabel *plainLabel(QWidget *parent, const QString &text = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A field's text from its start: QLineEdit leaves the caret after the text and scrolls to keep
// it in view, which shows a long result's tail (its minus sign cut off) as if it were the whole.
void showFromStart(QLineEdit *field, const QString &text)
{
    field->setText(text);
    field->setCursorPosition(0);
}

} // namespace

// The right-hand layout takes stretch 1, so spare width goes to the verdict and chart rather than
// to the result fields.
SegmentDetail::SegmentDetail(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("segmentDetail"));
    // The results on the left; the verdict and the chart beside them.
    auto *outer = new QHBoxLayout(this);
    auto *layout = new QVBoxLayout;
    outer->addLayout(layout);
    auto *right = new QVBoxLayout;
    outer->addLayout(right, 1);
    m_heading = plainLabel(this);
    m_heading->setObjectName(QStringLiteral("segmentHeading"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_heading->setFont(bold);
    layout->addWidget(m_heading);
    m_inputs = plainLabel(this);
    m_inputs->setObjectName(QStringLiteral("segmentInputs"));
    m_inputs->setWordWrap(true);
    layout->addWidget(m_inputs);

    auto *pages = new QHBoxLayout;
    // pageFields keeps each page's fields in the order of page.results, which is the order
    // showPage fills them from answer->text(i).
    m_length = pageFields(bus::kLengthPage);
    m_count = pageFields(bus::kCountPage);
    pages->addWidget(m_length.box);
    pages->addWidget(m_count.box);
    layout->addLayout(pages);
    // The pages judge nothing: they are the fixed window's fields, which the verdict beside
    // them may contradict (its summary names one rate whatever the segment allows).
    m_fieldsNote = plainLabel(this, qtText(plan::fixedWindowFieldsWords()));
    m_fieldsNote->setObjectName(QStringLiteral("fieldsNote"));
    m_fieldsNote->setWordWrap(true);
    layout->addWidget(m_fieldsNote);
    auto *own = new QHBoxLayout;
    own->addWidget(rulesBox());
    own->addWidget(commissioningBox(), 1);
    layout->addLayout(own);

    auto *verdict = new QGroupBox(tr("Urteil"), this);
    verdict->setObjectName(QStringLiteral("verdict"));
    auto *sentences = new QVBoxLayout(verdict);
    // One label per rate, in bus::kRates order: showSegment fills label r from kRates[r] and
    // verdict.rates[r], so the three have to keep the same order and size.
    for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
        QLabel *sentence = plainLabel(verdict);
        sentence->setObjectName(QStringLiteral("sentence%1").arg(bus::kRates[r].baud));
        sentence->setWordWrap(true);
        sentences->addWidget(sentence);
        m_sentences.push_back(sentence);
    }
    m_highest = plainLabel(verdict);
    m_highest->setObjectName(QStringLiteral("segmentHighestRate"));
    sentences->addWidget(m_highest);
    m_message = plainLabel(verdict);
    m_message->setObjectName(QStringLiteral("segmentMessage"));
    m_message->setWordWrap(true);
    // Coloured as not working once here; showSegment shows it only when the segment is not judged
    // Ok.
    setVerdictColour(m_message, false);
    sentences->addWidget(m_message);
    // The stretch under the left column keeps its boxes at the top when the chart makes the panel
    // tall.
    layout->addStretch(1);
    right->addWidget(verdict);

    m_bus = new QGroupBox(tr("Bus und Master"), this);
    m_bus->setObjectName(QStringLiteral("segmentBus"));
    auto *busLayout = new QVBoxLayout(m_bus);
    m_busFigures = plainLabel(m_bus);
    m_busFigures->setObjectName(QStringLiteral("busFigures"));
    m_busFigures->setWordWrap(true);
    busLayout->addWidget(m_busFigures);
    m_budget = plainLabel(m_bus);
    m_budget->setObjectName(QStringLiteral("masterBudget"));
    m_budget->setWordWrap(true);
    busLayout->addWidget(m_budget);
    m_busDiagram = new BusDiagramWidget(m_bus);
    busLayout->addWidget(m_busDiagram);
    // Hidden until showBus has figures or budget lines for it.
    m_bus->setVisible(false);
    right->addWidget(m_bus);

    // The chart alone takes the right column's spare height.
    m_chart = new ChartWidget(this);
    right->addWidget(m_chart, 1);
}

SegmentDetail::PageFields SegmentDetail::pageFields(const bus::PageDescription &page)
{
    PageFields fields;
    fields.box = new QGroupBox(qtText(page.title), this);
    fields.box->setObjectName(QString::fromLatin1(page.name.data(), qsizetype(page.name.size())));
    auto *grid = new QGridLayout(fields.box);
    grid->setVerticalSpacing(2);
    int line = 0;
    for (std::size_t i = 0; i < page.results.size(); ++i) {
        const bus::ResultField &result = page.results[i];
        if (i == page.summaryStart) {
            QLabel *caption = plainLabel(fields.box, qtText(bus::kSummaryCaption));
            QFont font = caption->font();
            font.setBold(true);
            font.setUnderline(true);
            caption->setFont(font);
            grid->addWidget(caption, line++, 0, 1, 3);
        }
        QLabel *label = plainLabel(fields.box, qtText(result.label));
        auto *field = new QLineEdit(fields.box);
        field->setReadOnly(true);
        field->setObjectName(
            QString::fromLatin1(result.name.data(), qsizetype(result.name.size())));
        field->setAccessibleName(qtText(result.label));
        // Wide enough for a value such as 0000,000 before the field scrolls.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000,000")));
        // The buddy lets a mnemonic in the label move the focus to the field.
        label->setBuddy(field);
        grid->addWidget(label, line, 0);
        grid->addWidget(field, line, 1);
        grid->addWidget(plainLabel(fields.box, qtText(result.unit)), line, 2);
        ++line;
        fields.results.push_back(field);
        m_fields.push_back(field);
    }
    fields.message = plainLabel(fields.box);
    fields.message->setWordWrap(true);
    setVerdictColour(fields.message, false);
    grid->addWidget(fields.message, line, 0, 1, 3);
    return fields;
}

QGroupBox *SegmentDetail::rulesBox()
{
    auto *box = new QGroupBox(tr("Regeln des Segments"), this);
    box->setObjectName(QStringLiteral("segmentRules"));
    auto *grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    m_distribution = plainLabel(box);
    m_distribution->setObjectName(QStringLiteral("segmentDistribution"));
    m_distribution->setWordWrap(true);
    grid->addWidget(m_distribution, 0, 0, 1, 3);
    const auto spreadField = [&](int line, const QString &name, const QString &text,
                                 const QString &unit) {
        QLabel *label = plainLabel(box, text);
        auto *field = new QLineEdit(box);
        field->setReadOnly(true);
        field->setObjectName(name);
        field->setAccessibleName(text);
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000,000")));
        label->setBuddy(field);
        QLabel *units = plainLabel(box, unit);
        grid->addWidget(label, line, 0);
        grid->addWidget(field, line, 1);
        grid->addWidget(units, line, 2);
        // Label, field and unit are kept together so showRules can show or hide all three at once,
        // only for an even distribution.
        m_spreadWidgets.insert(m_spreadWidgets.end(), {label, field, units});
        m_fields.push_back(field);
        return field;
    };
    m_spreadLength =
        spreadField(1, QStringLiteral("spreadLength"), tr("Max. Kabellänge verteilt:"), "km");
    m_spreadCount =
        spreadField(2, QStringLiteral("spreadCount"), tr("Max. Zähleranzahl verteilt:"), {});
    m_master = plainLabel(box);
    m_master->setObjectName(QStringLiteral("segmentMaster"));
    m_master->setWordWrap(true);
    grid->addWidget(m_master, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    return box;
}

QGroupBox *SegmentDetail::commissioningBox()
{
    auto *box = new QGroupBox(tr("Inbetriebnahme"), this);
    box->setObjectName(QStringLiteral("segmentCommissioning"));
    auto *grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    const QString headings[] = {tr("Prüfgröße"), tr("geplant"), tr("gemessen"), tr("Abweichung")};
    for (int c = 0; c < 4; ++c) {
        QLabel *heading = plainLabel(box, headings[c]);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, 0, c);
    }
    // As many lines as a sheet has at most: meters spread evenly add one.
    for (int line = 1; line <= 5; ++line) {
        // The row is kept by value in m_sheet; its labels are children of box, and
        // showCommissioning shows or hides them line by line.
        SheetRow row{plainLabel(box), plainLabel(box), plainLabel(box), plainLabel(box)};
        row.label->setWordWrap(true);
        row.planned->setObjectName(QStringLiteral("sheetPlanned%1").arg(line));
        row.measured->setObjectName(QStringLiteral("sheetMeasured%1").arg(line));
        row.deviation->setObjectName(QStringLiteral("sheetDeviation%1").arg(line));
        grid->addWidget(row.label, line, 0);
        grid->addWidget(row.planned, line, 1);
        grid->addWidget(row.measured, line, 2);
        grid->addWidget(row.deviation, line, 3);
        m_sheet.push_back(row);
    }
    grid->setColumnStretch(0, 1);
    m_sheetNote = plainLabel(box);
    m_sheetNote->setObjectName(QStringLiteral("sheetNote"));
    m_sheetNote->setWordWrap(true);
    grid->addWidget(m_sheetNote, 6, 0, 1, 4);
    return box;
}

// A segment counts as run only where it is given and its row has no error. verdict can be non-null
// without that, which is why every use of it below goes through ran or even. A segment not run
// leaves the distribution, the spread fields and the master line empty.
void SegmentDetail::showRules(const plan::JudgedSegment *judged)
{
    const bool ran = judged != nullptr && judged->segment.rowError.empty();
    const plan::SegmentVerdict *verdict = judged != nullptr ? &judged->verdict : nullptr;
    const bool even = ran && verdict->rules.distribution == plan::Distribution::Even;
    m_distribution->setText(
        ran ? tr("Verteilung der Zähler: %1")
                  .arg(qtText(plan::distributionText(verdict->rules.distribution)))
            : QString());
    // A spread answer shows only for an even distribution whose answer exists and came out Ok;
    // otherwise the field is emptied rather than left at the last row's value.
    const auto spread = [&](const std::optional<plan::SpreadAnswer> &answer) {
        return even && answer && answer->outcome.status == bus::Status::Ok ? qtText(answer->text)
                                                                           : QString();
    };
    showFromStart(m_spreadLength,
                  spread(verdict != nullptr ? verdict->spreadLength : std::nullopt));
    showFromStart(m_spreadCount, spread(verdict != nullptr ? verdict->spreadCount : std::nullopt));
    for (QWidget *widget : m_spreadWidgets)
        widget->setVisible(even);
    QString master;
    // Example: 1 unit load from the segment's own column reads Master: speist 1 Lasteinheit (aus
    // der Spalte); an empty column means the number came from the setting.
    if (ran && verdict->rules.masterUnitLoads) {
        const std::int32_t unitLoads = *verdict->rules.masterUnitLoads;
        master = tr("Master: speist %1 %2 (%3)")
                     .arg(unitLoads)
                     .arg(unitLoads == 1 ? tr("Lasteinheit") : tr("Lasteinheiten"))
                     .arg(judged->segment.masterUnitLoads.empty() ? tr("aus der Einstellung")
                                                                  : tr("aus der Spalte"));
    } else if (ran) {
        master = tr("Master: ohne Grenze der Lasteinheiten");
    }
    m_master->setText(master);
}

// Takes the sheet's lines for the segment, fills one prepared row per line and hides the rows it
// does not need; with no segment every row and the note are hidden.
void SegmentDetail::showCommissioning(const plan::JudgedSegment *judged, char separator)
{
    std::vector<plan::SheetLine> lines;
    QString note;
    if (judged != nullptr) {
        plan::CommissioningSheet sheet = plan::commissioningSheet(*judged, separator);
        lines = std::move(sheet.lines);
        // Where the segment was not judged Ok, the note says there are no targets instead of
        // giving the sheet's message.
        note = judged->status == bus::Status::Ok ? qtText(shownText(sheet.outcome.message))
                                                 : tr("Kein Urteil, keine Sollwerte.");
    }
    for (std::size_t i = 0; i < m_sheet.size(); ++i) {
        const SheetRow &row = m_sheet[i];
        const bool shown = i < lines.size();
        for (QLabel *label : {row.label, row.planned, row.measured, row.deviation})
            label->setVisible(shown);
        if (!shown)
            continue;
        const plan::SheetLine &line = lines[i];
        row.label->setText(qtText(line.label));
        // An empty planned value shows as a dash; the measured column stays empty for lines that
        // take no measurement.
        row.planned->setText(line.planned.empty() ? QStringLiteral("–") : qtText(line.planned));
        row.measured->setText(line.measures ? qtText(shownText(line.measured)) : QString());
        const plan::Comparison &comparison = line.comparison;
        // deviates is set where the comparison could be made: the text says how far, coloured as
        // working when it does not deviate. Where it is unset, the comparison's problem is shown
        // in the failing colour.
        if (comparison.deviates) {
            row.deviation->setText(qtText(plan::deviationWords(comparison)));
            setVerdictColour(row.deviation, !*comparison.deviates);
        } else {
            row.deviation->setText(qtText(shownText(comparison.problem)));
            setVerdictColour(row.deviation, false);
        }
    }
    m_sheetNote->setText(note);
    // An empty note, as for no segment or a sheet without a message, hides the line.
    m_sheetNote->setVisible(!note.isEmpty());
}

// Fills a page's fields from the answer's texts up to answer->written(); fields past that, and all
// of them for a null answer, are emptied. The message shows only for an answer whose outcome is
// not Ok.
void SegmentDetail::showPage(PageFields &fields, const plan::PageAnswer *answer)
{
    for (std::size_t i = 0; i < fields.results.size(); ++i)
        showFromStart(fields.results[i], answer != nullptr && i < answer->written()
                                             ? qtText(shownText(answer->text(i)))
                                             : QString());
    const bool failed = answer != nullptr && answer->outcome().status != bus::Status::Ok;
    fields.message->setText(failed ? qtText(shownText(answer->outcome().message)) : QString());
    fields.message->setVisible(failed);
}

// Null clears the whole panel and leaves the chart with the words for no segment. Otherwise the
// heading shows row as given. The pages are filled only for a row without an error, and every
// rate's sentence falls to nicht beurteilbar unless the segment was judged Ok.
void SegmentDetail::showSegment(const plan::JudgedSegment *judged, int row, char separator)
{
    if (judged == nullptr) {
        m_heading->setText(tr("Kein Segment gewählt"));
        m_inputs->clear();
        showPage(m_length, nullptr);
        showPage(m_count, nullptr);
        for (QLabel *sentence : m_sentences)
            sentence->clear();
        m_highest->clear();
        m_message->clear();
        showRules(nullptr);
        showCommissioning(nullptr, separator);
        m_chart->clear(tr("Kein Segment gewählt"));
        return;
    }
    const plan::PlantSegment &s = judged->segment;
    m_heading->setText(
        tr("Segment %1 (Zeile %2 der Tabelle)").arg(qtText(shownText(s.name))).arg(row));
    // R and C as judged: where the cells are empty, the catalogue's for the cable.
    QString inputs = tr("R %1 Ohm/km, C %2 nF/km, N %3, L %4 km")
                         .arg(qtText(shownText(s.resistance)), qtText(shownText(s.capacitance)),
                              qtText(shownText(s.meters)), qtText(shownText(s.length)));
    if (!s.cable.empty())
        inputs = tr("Kabel %1: %2").arg(qtText(shownText(s.cable)), inputs);
    m_inputs->setText(inputs);
    const bool judgedOk = judged->status == bus::Status::Ok;
    const bool ran = s.rowError.empty();
    showPage(m_length, ran ? &judged->verdict.lengthPage : nullptr);
    showPage(m_count, ran ? &judged->verdict.countPage : nullptr);
    showRules(judged);
    showCommissioning(judged, separator);
    for (std::size_t r = 0; r < m_sentences.size(); ++r) {
        if (!judgedOk) {
            m_sentences[r]->setText(tr("%1: nicht beurteilbar").arg(qtText(bus::kRates[r].label)));
            setVerdictColour(m_sentences[r], false);
            continue;
        }
        const plan::RateVerdict &rate = judged->verdict.rates[r];
        m_sentences[r]->setText(qtText(plan::verdictSentence(rate, plan::Numbers::ForReaders)));
        setVerdictColour(m_sentences[r], rate.works);
    }
    // Read even when the segment is not judged Ok: a null highest rate then reads as working at no
    // baud rate.
    const bus::Rate *highest = judged->verdict.highestRate;
    m_highest->setText(highest != nullptr
                           ? tr("Höchste Rate des Segments: %1").arg(qtText(highest->label))
                           : tr("Das Segment arbeitet bei keiner Baudrate."));
    setVerdictColour(m_highest, highest != nullptr);
    m_message->setText(
        judgedOk
            ? QString()
            : tr("Meldung: %1")
                  .arg(qtText(shownText(plan::judgedMessage(*judged, plan::Wording::German)))));
    m_message->setVisible(!judgedOk);

    // The chart as the segment's report draws it: N marked, L drawn, where they are numbers.
    // A row judged on a named master: the chart of its budget.
    plan::ChartMaster master;
    // Without a named master the chart gets a default ChartMaster. With one, it gets the master
    // and its drawn current less its idle current: 120 mA drawn at 20 mA idle gives 100.
    if (judged->master)
        master = {judged->master->master,
                  judged->master->current.drawnMa - judged->master->current.idleMa};
    m_chart->setData(plan::reportSegment({s.resistance, s.capacitance, s.meters, s.length},
                                         judged->verdict, separator, master)
                         .chart);
}

// Fills the bus-and-master box for the current row: the bus's figures and diagram where the row
// belongs to a bus, and the master's budget where a master is given and the segment was judged Ok.
// The box shows only when it has figures or budget lines.
void SegmentDetail::showBus(const RowBus *row, const plan::MasterEntry *master,
                            bus::Extended faultMa, const plan::JudgedSegment *judged,
                            char separator)
{
    const plan::PlantBuses::Bus *bus = row != nullptr ? row->bus : nullptr;
    QStringList figures;
    if (bus != nullptr) {
        for (const std::string &line : busFigureLines(*row, separator))
            figures << qtText(shownText(line));
        // A bus not judged gets the segment's verdict message in place of its diagram.
        if (!bus->judgement.judged() && judged != nullptr)
            figures << tr("Meldung: %1").arg(qtText(shownText(judged->verdict.outcome.message)));
    }
    m_busFigures->setText(figures.join(QLatin1Char('\n')));
    m_busFigures->setVisible(!figures.isEmpty());
    // The diagram marks the row at row->at; for a bus not judged it is cleared and hidden.
    if (bus != nullptr && bus->judgement.judged())
        m_busDiagram->setDiagram(plan::busDiagram(bus->name, bus->rows, bus->judgement, separator),
                                 row->at);
    else
        m_busDiagram->clear();
    m_busDiagram->setVisible(bus != nullptr && bus->judgement.judged());

    // The budget for the bus's meters, or the lone segment's N where it reads.
    std::vector<std::string> budget;
    // Meters come from the judged bus, or, for a row outside any bus, from the segment's meters
    // cell where it reads as an integer (40 gives a budget for 40). A bus not judged gives none,
    // and so no budget.
    if (master != nullptr && judged != nullptr && judged->status == bus::Status::Ok) {
        std::optional<std::int64_t> meters;
        if (bus != nullptr && bus->judgement.judged())
            meters = bus->judgement.meters;
        else if (bus == nullptr)
            if (const auto n = bus::tryStrToInt(judged->segment.meters))
                meters = *n;
        // A master whose figures are the window's rules gets no budget lines.
        if (meters && !plan::isWindowRules(master->figures))
            budget = plan::masterLines(*master, *meters, faultMa, separator);
    }
    QStringList lines;
    for (const std::string &line : budget)
        lines << qtText(shownText(line));
    m_budget->setText(lines.join(QLatin1Char('\n')));
    m_budget->setVisible(!lines.isEmpty());
    m_bus->setVisible(!figures.isEmpty() || !lines.isEmpty());
}

} // namespace planner
