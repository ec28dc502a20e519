#pragma once
// What assistive technology (a screen reader, over AT-SPI on Linux) learns from a TEdit.
//
// Qt's own interface for line edits answers some questions of the text interface wrongly: it
// gives every offset an empty attribute run, which makes a screen reader that builds the line
// from the runs drop the last character ("7" for "75"), and it never returns from the word or
// the sentence at the offset just past the last character. TEdit answers through the
// interface below instead, built on Qt's public accessibility API only. Name (the label's
// text, from the accessible name), role (editable text), states and relations stay those of
// Qt's line edits.
//
// Offsets count UTF-16 code units, as Qt's do; n is the length of the field's text.
// - Pieces of the text, for the questions at, before and after an offset:
//     CharBoundary       a character as the user sees it (a grapheme cluster);
//     WordBoundary       a word with the spaces and punctuation after it, from one word start
//                        to the next ("192,2 " and "nF. " in "192,2 nF. "); text before
//                        the first word is a piece of its own;
//     SentenceBoundary   a sentence with the spaces after it (Unicode's sentence breaks);
//     LineBoundary, ParagraphBoundary, NoBoundary   the whole text: a field holds one line.
//   At offset o in 0..n-1 the piece holding the character at o; at o == n the last piece, for
//   CharBoundary an empty text at n. Before and after: the piece next to that one. Where there
//   is none, an empty text at the edge, (0, 0) or (n, n); an offset below 0 or above n gives
//   an empty text at (-1, -1). Every answer takes time linear in n.
//     "75", WordBoundary at 2  -> "75" (0, 2)     "75", CharBoundary at 2 -> "" (2, 2)
//     "75", CharBoundary before 2 -> "5" (1, 2)   "75", WordBoundary after 0 -> "" (2, 2)
// - Attributes: none; one run over the whole text, (0, n), for every offset 0..n.
// - Selection: at most one (index 0), as [start, end); none: (-1, -1). Setting one puts the
//   caret at its end offset; adding one where one exists does nothing.
// - Character extents: the rectangle on the screen of the character at o (0..n-1), from the
//   caret place before it to the one after it and as high as the line, also where the field
//   has scrolled it out of view; an empty QRect for other offsets. offsetAtPoint gives the
//   character under a screen point, -1 where the point lies on none.
// - Editing (insert, delete, replace, setting the value): only in a field that is not read-only,
//   as if the user had selected the range and typed the text (undo works, the caret stands
//   after the new text). Offsets outside 0..n are clipped. A read-only field ignores them.

namespace platform {

// Makes every TEdit answer assistive technology as described above from now on. Installs
// the interface factory once; later calls do nothing. The application object calls it at
// start-up, before any window exists.
void installAccessibleEdits();

} // namespace platform
