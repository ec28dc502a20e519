/*
 * Turns a PlantModel's tally and bus count into the three plain-text lines of the plant's verdict,
 * and shows them in PlantSummary's labels. The free functions build each line's text. showPlant
 * sets every label's text and colour from them in one pass. The getters return the labels' text as
 * the last showPlant left it, which is empty before the first.
 */
#include "planner/plant_summary.h"

#include <QLabel>
#include <QVBoxLayout>

#include "draw/page.h"
#include "draw/typeset.h"
#include "plan/verdict_words.h"
#include "planner/cell_text.h"
#include "planner/plant_model.h"
#include "planner/verdict_colour.h"

namespace planner {

namespace {

using draw::qtText;

// Plain text, so that a segment's name is never read as markup; wrapped, so that a long list of
// names goes onto further lines; selectable by mouse, to which PlantWindow adds the keyboard.
QLabel *line(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString segments(std::size_t count)
{
    return qtText(plan::segmentCount(count));
}

// What the tally counts: segments, or where the plant has buses of two or more segments, buses
// (a lone segment is one), as the plan command counts them.
QString counted(const PlantModel &model, std::size_t count)
{
    // Without a bus of two or more segments the words are plan::segmentCount's; otherwise a count
    // of 1 gives "1 Bus" and 3 gives "3 Busse".
    if (model.buses() == 0)
        return segments(count);
    return count == 1 ? QStringLiteral("1 Bus") : QStringLiteral("%1 Busse").arg(count);
}

} // namespace

QString plantRateText(const PlantModel &model)
{
    return QStringLiteral("Anlage: %1").arg(qtText(plan::plantRateWords(model.tally())));
}

QString plantFailingText(const PlantModel &model, std::size_t names)
{
    const plan::PlantTally &tally = model.tally();
    const bus::Rate *next = tally.nextRate();
    // With no next rate, a plant without segments leaves the line empty; otherwise the text names
    // the label of the last entry of bus::kRates.
    if (next == nullptr)
        return tally.segments() == 0 ? QString()
               : model.buses() == 0  ? QStringLiteral("Jedes Segment arbeitet bei %1.")
                                          .arg(qtText(bus::kRates.back().label))
                                    : QStringLiteral("Jeder Bus arbeitet bei %1.")
                                          .arg(qtText(bus::kRates.back().label));
    // A segment that cannot be judged fails at every rate in the tally, but it does not fail:
    // it is named apart, so that re-sizing is asked only of the ones that were judged.
    const auto list = [&](std::size_t count, PlantModel::Failing which) {
        QStringList listed;
        for (const std::string &name : model.failingNames(names, which))
            listed << qtText(shownText(name));
        QString text = listed.join(QStringLiteral(", "));
        // Where fewer names are listed than count, the rest are counted: 15 failing with 12 names
        // listed gives the 12 names, then "und 3 weitere".
        if (count > std::size_t(listed.size()))
            text += QStringLiteral(" und %1 weitere").arg(count - std::size_t(listed.size()));
        return text;
    };
    const std::size_t unjudged = tally.segments() - tally.judged();
    // The unjudged are taken out of those failing at the next rate: 5 segments, 4 of them judged
    // and 3 failing there, give 1 unjudged and 2 failing.
    const std::size_t failing = tally.failingAtNext() - unjudged;
    QStringList parts;
    if (failing > 0)
        parts << QStringLiteral("Bei %1 %2 %3: %4")
                     .arg(qtText(next->label),
                          failing == 1 ? QStringLiteral("scheitert") : QStringLiteral("scheitern"),
                          counted(model, failing), list(failing, PlantModel::Failing::Judged));
    if (unjudged > 0)
        parts << QStringLiteral("%1 nicht beurteilbar: %2")
                     .arg(counted(model, unjudged), list(unjudged, PlantModel::Failing::Unjudged));
    return parts.join(QStringLiteral("; "));
}

QString plantCountText(const PlantModel &model)
{
    const plan::PlantTally &tally = model.tally();
    QString what = segments(tally.segments());
    // With buses, the total is counted as buses, followed by the bus count and by the segments
    // less the buses.
    if (model.buses() > 0)
        what = QStringLiteral("%1 (%2 mit mehreren Segmenten, %3 für sich)")
                   .arg(counted(model, tally.segments()))
                   .arg(model.buses())
                   .arg(segments(tally.segments() - model.buses()));
    return QStringLiteral("%1, %2 beurteilt, %3 ohne Baudrate oder nicht beurteilbar")
        .arg(what)
        .arg(tally.judged())
        .arg(tally.withoutRate());
}

PlantSummary::PlantSummary(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("plantSummary"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    m_rate = line(this, "plantRate");
    QFont bold = m_rate->font();
    bold.setBold(true);
    m_rate->setFont(bold);
    m_failing = line(this, "plantFailing");
    m_counts = line(this, "plantCounts");
    layout->addWidget(m_rate);
    layout->addWidget(m_failing);
    layout->addWidget(m_counts);
}

void PlantSummary::showPlant(const PlantModel &model)
{
    m_rate->setText(plantRateText(model));
    // The flag is whether a highest rate exists, for the rate line, and whether no next rate is
    // left to fail at, for the failing line.
    setVerdictColour(m_rate, model.tally().highestRate() != nullptr);
    m_failing->setText(plantFailingText(model, kNamesShown));
    setVerdictColour(m_failing, model.tally().nextRate() == nullptr);
    m_counts->setText(plantCountText(model));
}

QString PlantSummary::rateLine() const
{
    return m_rate->text();
}
QString PlantSummary::failingLine() const
{
    return m_failing->text();
}
QString PlantSummary::countLine() const
{
    return m_counts->text();
}

} // namespace planner
