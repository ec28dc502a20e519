#pragma once
// The colour of a label that says a verdict in words: green where it says that something works,
// red where not (the colour only repeats the words).

#include <QPalette>
#include <QWidget>

#include "draw/page.h"

namespace planner {

inline void setVerdictColour(QWidget *widget, bool works)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, works ? draw::kWorksColour : draw::kFailsColour);
    widget->setPalette(palette);
}

} // namespace planner
