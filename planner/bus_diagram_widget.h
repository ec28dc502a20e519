#pragma once
// The diagram of the selected segment's bus in the window, painted by the same code as
// `mbuscalc diagram` (draw::paintBusDiagram on plan::busDiagram), with the selected segment
// marked by a frame; scaled down to the width it has, never up, and of a bus of many lanes only
// those in the part a paint event asks for painted. For assistive technology its
// name is "Busdiagramm" and its description names the bus and the marked segment.

#include <cstddef>
#include <optional>

#include <QWidget>

#include "plan/bus_diagram.h"

namespace planner {

class BusDiagramWidget final : public QWidget {
    Q_OBJECT
public:
    explicit BusDiagramWidget(QWidget *parent = nullptr);

    // Shows the diagram, the segment of that row of the bus (plan::DiagramSegment::row) marked.
    void setDiagram(plan::BusDiagram diagram, std::size_t markedRow);
    void clear();
    const plan::BusDiagram &diagram() const { return m_diagram; }
    // The marked segment, into diagram().segments; none where nothing is shown.
    std::optional<std::size_t> marked() const { return m_marked; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double scale(double width) const;

    plan::BusDiagram m_diagram;
    std::optional<std::size_t> m_marked;
};

} // namespace planner
