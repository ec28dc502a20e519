#include "planner/chart_widget.h"

#include <algorithm>
#include <cmath>

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>

#include "draw/chart.h"
#include "draw/typeset.h"

namespace planner {

ChartWidget::ChartWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chart"));
    setAccessibleName(tr("Diagramm"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Narrower, the chart's text would fall below the window's small print.
    const double scale = textPixels() / draw::kChartMinFontPixels;
    setMinimumSize(int(std::ceil(draw::kChartMinLayoutWidth * scale)),
                   int(std::ceil(draw::kChartMinLayoutWidth * scale * draw::kChartHeight /
                                 draw::kChartWidth)));
}

double ChartWidget::textPixels() const
{
    // The desktop's small print, where it has one smaller than the window's text.
    return std::min(
        QFontInfo(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont)).pixelSize(),
        QFontInfo(font()).pixelSize());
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
    // Laid out at the widget's size, its text the window's small print.
    painter.setRenderHint(QPainter::Antialiasing);
    draw::paintChartScaled(painter, QRectF(rect()), m_data, textPixels());
}

} // namespace planner
