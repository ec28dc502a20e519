#pragma once
// Breaking a text into the lines of a box of a given width, the way the box would wrap it, in
// one pass over the text. The box uses it for texts so long that Qt's own layout of them as
// one paragraph would keep the program from answering.

#include <functional>
#include <vector>

#include <QString>

namespace platform {

// One line of a broken text: text[start, end) is what the line shows; the next line starts at
// next, which lies past end by the length of a line break of the text's own ("\r\n" counts
// two) and equals end where the line was broken to fit.
struct TextLine {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    qreal width = 0; // without the spaces at its end
};

// The line breaks of the text itself, which always end a line: LF, CR, CR LF, VT, FF, NEL,
// U+2028, U+2029, and U+FDD0 and U+FDD1, which Qt's text documents also take as a paragraph's
// end.
bool isLineBreak(QChar c);

// Breaks text into lines no wider than width, where advance(c) is the width of the code point
// c. A line ends at a line break of the text, else at the last place before it grows too wide
// where Unicode allows a line break (after a space, a hyphen, ...), else, for a word wider than
// a whole line, between the last grapheme cluster that fits and the next; a line holds at
// least one cluster. Spaces at the end of a line may stand beyond the width, as they do in
// Qt's layout. Time and memory grow linearly with the text's length. Always at least one line.
//   wrapLines("aaa bbb ccc", 7, one per code point) -> "aaa bbb " | "ccc"
//   wrapLines("aaaaaaaaaa", 4, ...) -> "aaaa" | "aaaa" | "aa"
//   wrapLines("ab\r\ncd", 10, ...) -> "ab" (next at 4) | "cd"
std::vector<TextLine> wrapLines(const QString &text, qreal width,
                                const std::function<qreal(char32_t)> &advance);

} // namespace platform
