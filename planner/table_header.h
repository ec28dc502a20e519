#pragma once
// The plant table's column headings on two lines: the plant's own columns have long headings
// ("Spannungsabfall gemessen (V)"), which would otherwise make the table twice as wide or be
// cut. Each heading wraps at its spaces; the header is two lines high.

#include <QHeaderView>

namespace planner {

class TableHeader final : public QHeaderView {
    Q_OBJECT
public:
    explicit TableHeader(QWidget *parent = nullptr);

    // The narrowest width in pixels at which the text fits on two lines, wrapped at one of its
    // spaces (or on one, where it has none), in the header's font.
    int twoLineWidth(const QString &text) const;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

} // namespace planner
