#pragma once
// The plant's verdict, always in view above the table and following every edit: the plant's
// highest rate, the segments that fail at the next rate (those that cannot be judged named apart,
// "1 Segment nicht beurteilbar: Haus C"), and how many segments there are, how many are judged
// and how many fail (work at no rate or cannot be judged). In words, as the plan command words
// them; the colour only repeats them.
//
//   Anlage: höchste Baudrate 2400 Bits/s
//   Bei 9600 Bits/s scheitern 2 Segmente: Keller, Haus B
//   4 Segmente, 4 beurteilt, 1 ohne Baudrate oder nicht beurteilbar

#include <QWidget>

class QLabel;

namespace planner {

class PlantModel;

class PlantSummary final : public QWidget {
    Q_OBJECT
public:
    explicit PlantSummary(QWidget *parent = nullptr);

    // Shows the model's plant verdict as it stands.
    void showPlant(const PlantModel &model);

    // The three lines, as shown.
    QString rateLine() const;
    QString failingLine() const;
    QString countLine() const;

    // The most segment names the failing line lists before it says how many more there are.
    static constexpr std::size_t kNamesShown = 12;

private:
    QLabel *m_rate;
    QLabel *m_failing;
    QLabel *m_counts;
};

// The lines' texts, for the plant as the model holds it.
QString plantRateText(const PlantModel &model);
QString plantFailingText(const PlantModel &model, std::size_t names);
QString plantCountText(const PlantModel &model);

} // namespace planner
