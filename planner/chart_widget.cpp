#include "planner/chart_widget.h"

#include <QPainter>

#include "draw/chart.h"
#include "draw/typeset.h"

namespace planner {

ChartWidget::ChartWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chart"));
    setAccessibleName(tr("Diagramm"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(300, 300 * draw::kChartHeight / draw::kChartWidth);
}

void ChartWidget::setData(plan::ChartData data)
{
    m_data = std::move(data);
    m_shown = true;
    setAccessibleDescription(draw::qtText(m_data.markerText));
    update();
}

void ChartWidget::clear(const QString &reason)
{
    m_shown = false;
    m_reason = reason;
    setAccessibleDescription(reason);
    update();
}

QSize ChartWidget::sizeHint() const
{
    return {draw::kChartWidth / 2, draw::kChartHeight / 2};
}

void ChartWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_shown) {
        painter.fillRect(rect(), palette().window());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_reason);
        return;
    }
    // Laid out at the chart's own size, so that its text keeps its size beside the curves,
    // and scaled into the widget with its proportions kept.
    const double scale =
        std::min(double(width()) / draw::kChartWidth, double(height()) / draw::kChartHeight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((width() - draw::kChartWidth * scale) / 2, 0);
    painter.scale(scale, scale);
    draw::paintChart(painter, QRectF(0, 0, draw::kChartWidth, draw::kChartHeight), m_data);
}

} // namespace planner
