#include "planner/segment_detail.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "draw/page.h"
#include "draw/typeset.h"
#include "plan/segment_report.h"
#include "planner/cell_text.h"
#include "planner/chart_widget.h"

namespace planner {

namespace {

using draw::qtText;

QLabel *plainLabel(QWidget *parent, const QString &text = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Words in green where they say that something works, in red where not: the colour only
// repeats them.
void setVerdictColour(QLabel *label, bool works)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, works ? draw::kWorksColour : draw::kFailsColour);
    label->setPalette(palette);
}

} // namespace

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
    m_length = pageFields(bus::kLengthPage);
    m_count = pageFields(bus::kCountPage);
    pages->addWidget(m_length.box);
    pages->addWidget(m_count.box);
    layout->addLayout(pages);

    auto *verdict = new QGroupBox(tr("Urteil"), this);
    verdict->setObjectName(QStringLiteral("verdict"));
    auto *sentences = new QVBoxLayout(verdict);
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
    setVerdictColour(m_message, false);
    sentences->addWidget(m_message);
    layout->addStretch(1);
    right->addWidget(verdict);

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
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000,000")));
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

void SegmentDetail::showPage(PageFields &fields, const plan::PageAnswer *answer)
{
    for (std::size_t i = 0; i < fields.results.size(); ++i)
        fields.results[i]->setText(answer != nullptr && i < answer->written()
                                       ? qtText(shownText(answer->text(i)))
                                       : QString());
    const bool failed = answer != nullptr && answer->outcome().status != bus::Status::Ok;
    fields.message->setText(failed ? qtText(shownText(answer->outcome().message)) : QString());
    fields.message->setVisible(failed);
}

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
        m_chart->clear(tr("Kein Segment gewählt"));
        return;
    }
    const plan::PlantSegment &s = judged->segment;
    m_heading->setText(
        tr("Segment %1 (Zeile %2 der Tabelle)").arg(qtText(shownText(s.name))).arg(row));
    m_inputs->setText(tr("R %1 Ohm/km, C %2 nF/km, N %3, L %4 km")
                          .arg(qtText(shownText(s.resistance)), qtText(shownText(s.capacitance)),
                               qtText(shownText(s.meters)), qtText(shownText(s.length))));
    const bool judgedOk = judged->status == bus::Status::Ok;
    const bool ran = s.rowError.empty();
    showPage(m_length, ran ? &judged->verdict.lengthPage : nullptr);
    showPage(m_count, ran ? &judged->verdict.countPage : nullptr);
    for (std::size_t r = 0; r < m_sentences.size(); ++r) {
        if (!judgedOk) {
            m_sentences[r]->setText(tr("%1: nicht beurteilbar").arg(qtText(bus::kRates[r].label)));
            setVerdictColour(m_sentences[r], false);
            continue;
        }
        const plan::RateVerdict &rate = judged->verdict.rates[r];
        m_sentences[r]->setText(qtText(plan::verdictSentence(rate)));
        setVerdictColour(m_sentences[r], rate.works);
    }
    const bus::Rate *highest = judged->verdict.highestRate;
    m_highest->setText(highest != nullptr
                           ? tr("Höchste Rate des Segments: %1").arg(qtText(highest->label))
                           : tr("Das Segment arbeitet bei keiner Baudrate."));
    setVerdictColour(m_highest, highest != nullptr);
    m_message->setText(judgedOk ? QString()
                                : tr("Meldung: %1").arg(qtText(shownText(judged->message))));
    m_message->setVisible(!judgedOk);

    // The chart as the segment's report draws it: N marked, L drawn, where they are numbers.
    m_chart->setData(plan::reportSegment({s.resistance, s.capacitance, s.meters, s.length},
                                         judged->verdict, separator)
                         .chart);
}

} // namespace planner
