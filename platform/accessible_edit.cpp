#include "platform/accessible_edit.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include "platform/controls.h"

namespace platform {

namespace {

struct Piece {
    int start;
    int end;
};

// The places where the pieces of text of the given kind begin, with 0 and text.size(), in
// increasing order; a single 0 for an empty text.
std::vector<int> pieceStarts(const QString &text, QAccessible::TextBoundaryType type)
{
    const int length = int(text.size());
    std::vector<int> starts{0};
    const auto add = [&](qsizetype position) {
        if (position > starts.back())
            starts.push_back(int(position));
    };
    switch (type) {
    case QAccessible::CharBoundary:
    case QAccessible::SentenceBoundary:
    case QAccessible::WordBoundary: {
        const auto finderType = type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                                : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                    : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(finderType, text);
        // Every boundary starts a grapheme or a sentence; a word begins only where a boundary
        // is followed by a word, so the spaces and punctuation after it stay with it.
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < length;
             at = finder.toNextBoundary())
            if (type != QAccessible::WordBoundary ||
                finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
                add(at);
        break;
    }
    default: // one line, one paragraph
        break;
    }
    add(length);
    return starts;
}

// The piece asked for: at (step 0), before (-1) or after (+1) offset. See the header.
Piece pieceNear(const QString &text, int offset, QAccessible::TextBoundaryType type, int step)
{
    const int length = int(text.size());
    if (offset < 0 || offset > length)
        return {-1, -1};
    const std::vector<int> starts = pieceStarts(text, type);
    const int pieces = int(starts.size()) - 1;
    int index = 0;
    if (offset < length)
        index = int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
    else // past the last character: an empty character there, or the last piece
        index = type == QAccessible::CharBoundary ? pieces : pieces - 1;
    index += step;
    if (index < 0)
        return {0, 0};
    if (index >= pieces)
        return {length, length};
    return {starts[std::size_t(index)], starts[std::size_t(index) + 1]};
}

class AccessibleEdit final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit AccessibleEdit(TEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // As Qt's line edits have it: a read-only field is still announced as editable text.
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(type);
    }

    void setText(QAccessible::Text type, const QString &text) override
    {
        if (type == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(type, text);
    }

    // QAccessibleTextInterface
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = -1;
        if (index != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    void addSelection(int startOffset, int endOffset) override
    {
        if (!edit()->hasSelectedText())
            setSelection(0, startOffset, endOffset);
    }

    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }

    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index != 0)
            return;
        const int start = clipped(startOffset);
        edit()->setSelection(start, clipped(endOffset) - start);
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(clipped(position)); }

    QString text(int startOffset, int endOffset) const override
    {
        const int start = clipped(startOffset);
        const int end = clipped(endOffset);
        return start < end ? edit()->text().mid(start, end - start) : QString();
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        return piece(offset, type, -1, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        return piece(offset, type, 0, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        return piece(offset, type, 1, startOffset, endOffset);
    }

    int characterCount() const override { return int(edit()->text().size()); }

    QRect characterRect(int offset) const override
    {
        const QString text = edit()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        const TextPlace place = textPlace(text);
        const QTextLine line = place.layout->lineAt(0);
        const int next = place.layout->nextCursorPosition(offset);
        const int from = qRound(line.cursorToX(offset)) + place.shift;
        const int to = qRound(line.cursorToX(next)) + place.shift;
        const QRect local(std::min(from, to), place.top, std::abs(to - from),
                          qRound(line.height()));
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QString text = edit()->text();
        const QPoint local = edit()->mapFromGlobal(point);
        if (text.isEmpty() || !edit()->rect().contains(local))
            return -1;
        const TextPlace place = textPlace(text);
        const QTextLine line = place.layout->lineAt(0);
        const qreal x = local.x() - place.shift + 0.5; // the middle of the pixel
        if (x < 0 || x >= line.naturalTextWidth())
            return -1;
        return line.xToCursor(x, QTextLine::CursorOnCharacter);
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // A line edit scrolls only to keep its caret in view.
        edit()->setCursorPosition(clipped(endIndex));
        edit()->setCursorPosition(clipped(startIndex));
    }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // No attributes, but a run that holds the offset: a screen reader reads up to its end.
        const int length = characterCount();
        const bool inside = offset >= 0 && offset <= length;
        *startOffset = inside ? 0 : -1;
        *endOffset = inside ? length : -1;
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }

    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }

    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (edit()->isReadOnly())
            return;
        const int start = std::min(clipped(startOffset), clipped(endOffset));
        const int end = std::max(clipped(startOffset), clipped(endOffset));
        // Through the edit's own editing, so that undo and the caret behave as for typing.
        edit()->setSelection(start, end - start);
        if (start == end)
            edit()->setCursorPosition(start);
        edit()->insert(text);
    }

private:
    // The field's text laid out as the line edit lays it out, and where it stands in the
    // field: x in the layout plus shift is x in the field.
    struct TextPlace {
        std::unique_ptr<QTextLayout> layout;
        int shift;
        int top;
    };

    TEdit *edit() const { return static_cast<TEdit *>(widget()); }

    int clipped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    QString piece(int offset, QAccessible::TextBoundaryType type, int step, int *startOffset,
                  int *endOffset) const
    {
        const QString text = edit()->text();
        const Piece found = pieceNear(text, offset, type, step);
        *startOffset = found.start;
        *endOffset = found.end;
        return found.start < found.end ? text.mid(found.start, found.end - found.start) : QString();
    }

    TextPlace textPlace(const QString &text) const
    {
        // The line edit shows control characters as spaces; the offsets stay the same.
        QString shown = text;
        for (QChar &c : shown)
            if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
                c = u' ';
        auto layout = std::make_unique<QTextLayout>(shown, edit()->font());
        QTextOption option = layout->textOption();
        option.setTextDirection(edit()->layoutDirection());
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout->setTextOption(option);
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
        // The line edit tells where it draws its caret, in a rectangle centred on it, and so
        // how far it has scrolled its text; it puts the caret on a whole pixel.
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int caretX = caret.x() + caret.width() / 2;
        const int shift = caretX - qRound(layout->lineAt(0).cursorToX(cursorPosition()));
        return {std::move(layout), shift, caret.top()};
    }
};

QAccessibleInterface *editFactory(const QString &, QObject *object)
{
    if (auto *edit = qobject_cast<TEdit *>(object); edit != nullptr)
        return new AccessibleEdit(edit);
    return nullptr;
}

} // namespace

void installAccessibleEdits()
{
    static const bool installed = [] {
        QAccessible::installFactory(&editFactory);
        return true;
    }();
    (void)installed;
}

} // namespace platform
