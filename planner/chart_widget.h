#pragma once
// The planning chart of the selected segment in the window, painted by the same code as
// `mbuscalc chart` (draw::paintChart on plan::chartData), laid out at the widget's size with
// its text at the window's small print (the desktop's smallest readable font, where that is
// smaller than the window's).
// For assistive technology its name is "Diagramm" and its description the marker's text.

#include <QWidget>

#include "plan/chart_data.h"

namespace planner {

class ChartWidget final : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget *parent = nullptr);

    void setData(plan::ChartData data);
    // Shows no chart, only the reason.
    void clear(const QString &reason);
    const plan::ChartData &data() const { return m_data; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The height of the chart's text: the window's small print, in pixels.
    double textPixels() const;

    plan::ChartData m_data;
    bool m_shown = false;
    QString m_reason;
};

} // namespace planner
