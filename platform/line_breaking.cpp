#include "platform/line_breaking.h"

#include <QTextBoundaryFinder>

namespace platform {

namespace {

// The width of text[from, to), one grapheme cluster.
qreal clusterWidth(const QString &text, qsizetype from, qsizetype to,
                   const std::function<qreal(char32_t)> &advance)
{
    qreal width = 0;
    for (qsizetype i = from; i < to; ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < to && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        width += advance(c);
    }
    return width;
}

} // namespace

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
    case 0xFDD0:
    case 0xFDD1:
        return true;
    default:
        return false;
    }
}

std::vector<TextLine> wrapLines(const QString &text, qreal width,
                                const std::function<qreal(char32_t)> &advance)
{
    std::vector<TextLine> lines;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    QTextBoundaryFinder opportunities(QTextBoundaryFinder::Line, text);
    qsizetype opportunity = opportunities.toNextBoundary();

    // The line being filled: where it starts, its width so far, and its width up to the end of
    // its last cluster that is not a space; the same two at its last break opportunity.
    qsizetype lineStart = 0;
    qreal lineWidth = 0;
    qreal inkWidth = 0;
    qsizetype lastBreak = -1;
    qreal widthAtBreak = 0;
    qreal inkAtBreak = 0;
    auto endLine = [&](qsizetype end, qsizetype next, qreal ink) {
        lines.push_back({lineStart, end, next, ink});
        lineStart = next;
        lastBreak = -1;
    };

    for (qsizetype cluster = 0; cluster < text.size();) {
        const qsizetype clusterEnd = clusters.toNextBoundary();
        while (opportunity != -1 && opportunity < cluster)
            opportunity = opportunities.toNextBoundary();
        const QChar first = text.at(cluster);
        if (isLineBreak(first)) {
            endLine(cluster, clusterEnd, inkWidth);
            lineWidth = inkWidth = 0;
            cluster = clusterEnd;
            continue;
        }
        if (opportunity == cluster && cluster > lineStart) {
            lastBreak = cluster;
            widthAtBreak = lineWidth;
            inkAtBreak = inkWidth;
        }
        const qreal clusterAdvance = clusterWidth(text, cluster, clusterEnd, advance);
        qreal inkBefore = inkWidth;
        lineWidth += clusterAdvance;
        if (!first.isSpace())
            inkWidth = lineWidth;
        if (inkWidth > width && cluster > lineStart && lastBreak > lineStart) {
            // What follows the last break opportunity goes on the next line.
            const qreal moved = widthAtBreak;
            endLine(lastBreak, lastBreak, inkAtBreak);
            lineWidth -= moved;
            inkWidth = qMax<qreal>(0, inkWidth - moved);
            inkBefore = qMax<qreal>(0, inkBefore - moved);
        }
        if (inkWidth > width && cluster > lineStart) {
            // A word wider than a line: broken before the cluster that does not fit.
            endLine(cluster, cluster, inkBefore);
            lineWidth = clusterAdvance;
            inkWidth = first.isSpace() ? 0 : clusterAdvance;
        }
        cluster = clusterEnd;
    }
    lines.push_back({lineStart, text.size(), text.size(), inkWidth});
    return lines;
}

} // namespace platform
