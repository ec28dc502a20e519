// wrapLines with every code point one unit wide (combining marks none): where lines end, what
// they skip, and their widths.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/line_breaking.h"

namespace {

qreal unitAdvance(char32_t c)
{
    return QChar::category(c) == QChar::Mark_NonSpacing ? 0 : 1;
}

// The lines as the texts they show, with "|" between them; a line that skips a break of the
// text shows it as "\n".
std::string shown(const QString &text, const std::vector<platform::TextLine> &lines)
{
    std::string out;
    for (const platform::TextLine &line : lines) {
        if (!out.empty())
            out += '|';
        out += text.mid(line.start, line.end - line.start).toStdString();
        if (line.next != line.end)
            out += "\\n";
    }
    return out;
}

struct Case {
    const char *name;
    const char16_t *text;
    qreal width;
    const char *lines;
};

const Case kCases[] = {
    {"empty", u"", 4, ""},
    {"fits", u"abc", 4, "abc"},
    {"exactly the width", u"abcd", 4, "abcd"},
    {"at the spaces", u"aaa bbb ccc", 7, "aaa bbb |ccc"},
    {"spaces at a line's end stand beyond it", u"aaaa    bb", 4, "aaaa    |bb"},
    {"after a hyphen", u"ab-cd", 4, "ab-|cd"},
    {"a long word anywhere", u"aaaaaaaaaa", 4, "aaaa|aaaa|aa"},
    {"a long word after a short one", u"a bbbbbbb", 4, "a |bbbb|bbb"},
    {"no break before a closing parenthesis", u"(aaa)", 4, "(aaa|)"},
    {"LF", u"ab\ncd", 9, "ab\\n|cd"},
    {"CR LF counts two", u"ab\r\ncd", 9, "ab\\n|cd"},
    {"CR, FF and U+2029", u"a\rb\fc\u2029d", 9, "a\\n|b\\n|c\\n|d"},
    {"U+FDD0 ends a paragraph in Qt", u"a\uFDD0b", 9, "a\\n|b"},
    {"a break at the end leaves an empty line", u"ab\n", 9, "ab\\n|"},
    {"only breaks", u"\n\n", 9, "\\n|\\n|"},
    {"a pair of surrogates stays whole", u"\U0001D11E\U0001D11E\U0001D11E", 2,
     "\U0001D11E\U0001D11E|\U0001D11E"},
    {"a combining mark stays with its letter", u"e\u0301e\u0301e\u0301", 2,
     "e\u0301e\u0301|e\u0301"},
    {"a cluster wider than the line has one of its own", u"abc", 0.5, "a|b|c"},
};

TEST(LineBreaking, Lines)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf16(c.text);
        const std::vector<platform::TextLine> lines =
            platform::wrapLines(text, c.width, unitAdvance);
        EXPECT_EQ(shown(text, lines), c.lines);
        // The lines cover the text in order, each starting where the last left off.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().start, 0);
        EXPECT_EQ(lines.back().next, text.size());
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].start, lines[i - 1].next);
    }
}

TEST(LineBreaking, WidthsLeaveOutTheSpacesAtTheEnd)
{
    const QString text = QStringLiteral("aa   bbbb\ncc ");
    const std::vector<platform::TextLine> lines = platform::wrapLines(text, 4, unitAdvance);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].width, 2);
    EXPECT_EQ(lines[1].width, 4);
    EXPECT_EQ(lines[2].width, 2);
}

} // namespace
