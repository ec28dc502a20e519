#include "planner/bus_diagram_widget.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>

#include "draw/bus_diagram.h"
#include "draw/typeset.h"

namespace planner {

namespace {

// A frame around the marked segment, in the highlight's colour, and a tint under it.
const QColor kMarkFrame{0x1f, 0x5f, 0xbf};
const QColor kMarkTint{0x1f, 0x5f, 0xbf, 0x28};
// Below this a diagram's texts could not be read: a wider bus is shown that small, cut off.
constexpr double kLeastScale = 0.35;

} // namespace

BusDiagramWidget::BusDiagramWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("busDiagram"));
    setAccessibleName(QStringLiteral("Busdiagramm"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void BusDiagramWidget::setDiagram(plan::BusDiagram diagram, std::size_t markedRow)
{
    m_diagram = std::move(diagram);
    m_marked.reset();
    for (std::size_t i = 0; i < m_diagram.segments.size(); ++i)
        if (m_diagram.segments[i].row == markedRow)
            m_marked = i;
    QString description = draw::qtText(m_diagram.title);
    if (m_marked)
        description +=
            QStringLiteral(", gewählt: ") + draw::qtText(m_diagram.segments[*m_marked].name);
    setAccessibleDescription(description);
    updateGeometry();
    update();
}

void BusDiagramWidget::clear()
{
    m_diagram = {};
    m_marked.reset();
    setAccessibleDescription({});
    updateGeometry();
    update();
}

double BusDiagramWidget::scale(double width) const
{
    const QSizeF size = draw::busDiagramSize(m_diagram);
    return std::clamp(width / size.width(), kLeastScale, 1.0);
}

QSize BusDiagramWidget::sizeHint() const
{
    if (m_diagram.segments.empty())
        return {0, 0};
    const QSizeF size = draw::busDiagramSize(m_diagram);
    return {int(std::min(size.width(), 640.0)), heightForWidth(int(std::min(size.width(), 640.0)))};
}

int BusDiagramWidget::heightForWidth(int width) const
{
    if (m_diagram.segments.empty())
        return 0;
    return int(std::ceil(draw::busDiagramSize(m_diagram).height() * scale(width)));
}

void BusDiagramWidget::paintEvent(QPaintEvent *event)
{
    if (m_diagram.segments.empty())
        return;
    QPainter painter(this);
    const double factor = scale(width());
    painter.scale(factor, factor);
    // Only what the event asks for: in the detail's scroll area that is the few lanes in view.
    const QRectF asked(event->rect());
    draw::paintBusDiagram(painter, m_diagram,
                          QRectF(asked.topLeft() / factor, asked.size() / factor));
    if (m_marked) {
        const QRectF area = draw::busSegmentArea(m_diagram, *m_marked).adjusted(2, 2, -2, -2);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kMarkFrame, 2, Qt::DashLine));
        painter.setBrush(kMarkTint);
        painter.drawRoundedRect(area, 6, 6);
    }
}

} // namespace planner
