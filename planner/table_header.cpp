/*
 * Builds the plant table's horizontal header so that headings wrap at their spaces instead of
 * being elided. It can measure the narrowest two-line width of a heading, and it makes each
 * section one line spacing taller than Qt's own size.
 */
#include "planner/table_header.h"

#include <algorithm>

namespace planner {

TableHeader::TableHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Wrapped, not cut short: the style elides a heading to its section's width first.
    setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    setTextElideMode(Qt::ElideNone);
}

int TableHeader::twoLineWidth(const QString &text) const
{
    const QFontMetrics metrics = fontMetrics();
    int narrowest = metrics.horizontalAdvance(text);
    // Each space splits the text into two lines, and that split's width is its wider line. The
    // narrowest split wins. For "A BB CCC" it compares max("A", "BB CCC") with max("A BB", "CCC").
    for (qsizetype space = text.indexOf(QLatin1Char(' ')); space >= 0;
         space = text.indexOf(QLatin1Char(' '), space + 1)) {
        narrowest = std::min(narrowest, std::max(metrics.horizontalAdvance(text.left(space)),
                                                 metrics.horizontalAdvance(text.mid(space + 1))));
    }
    return narrowest;
}

QSize TableHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Adding a line spacing gives a wrapped heading room for its second line.
    size.setHeight(std::max(size.height(), size.height() + fontMetrics().lineSpacing()));
    return size;
}

} // namespace planner
