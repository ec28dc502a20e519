"""The window's fields over the accessibility bus, as a screen reader asks them.

For inputs and read-only results holding each of TEXTS: every boundary kind at every offset
from 0 to length + 1 answers before, at and after with the right text and range (a question
unanswered after 5 s fails as a hang); the whole text, the caret and the selection read back
as set; the attribute run covers the text; the editing calls change an input and leave a
result alone. Then the real window: each field keeps its label's text as its name, its role
and its states.
Usage: accessible_text.py path/to/accessible_edit_fixture path/to/mbusplan (on an X display)
"""

import bisect
import functools
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi  # noqa: E402
from atspi import Atspi, call  # noqa: E402

LONG = ("Kabel 192,2 nF. " * 63)[:1000]
TEXTS = ["", "7", "75", "192,2", "0,416666666666667", LONG]

# Qt's bridge asks the same question for the START and the END kind of a boundary.
KINDS = {
    Atspi.TextBoundaryType.CHAR: "char",
    Atspi.TextBoundaryType.WORD_START: "word",
    Atspi.TextBoundaryType.WORD_END: "word",
    Atspi.TextBoundaryType.SENTENCE_START: "sentence",
    Atspi.TextBoundaryType.SENTENCE_END: "sentence",
    Atspi.TextBoundaryType.LINE_START: "line",
    Atspi.TextBoundaryType.LINE_END: "line",
}


@functools.cache
def piece_starts(text, kind):
    """Where the pieces begin, with 0 and len(text), for texts of ASCII letters, digits,
    spaces, commas and periods: a word from one word start to the next (a decimal comma
    stays inside the number), a sentence up to the capital after a period and its spaces."""
    n = len(text)

    def word_start(i):
        return (text[i].isalnum() and not text[i - 1].isalnum()
                and not (text[i - 1] == "," and text[i].isdigit() and text[i - 2].isdigit()))

    def sentence_start(i):
        return text[i].isupper() and text[i - 1] == " " and text[:i].rstrip(" ").endswith(".")

    starts = {"char": lambda i: True, "word": word_start, "sentence": sentence_start,
              "line": lambda i: False}[kind]
    return tuple(sorted({0, n} | {i for i in range(1, n) if starts(i)}))


def expected(text, kind, where, offset):
    """(text, start, end) for the question: where is -1 before, 0 at, +1 after."""
    n = len(text)
    if offset < 0 or offset > n:
        return ("", -1, -1)
    starts = piece_starts(text, kind)
    pieces = len(starts) - 1
    if offset < n:
        index = bisect.bisect_right(starts, offset) - 1
    else:
        index = pieces if kind == "char" else pieces - 1
    index += where
    if index < 0:
        return ("", 0, 0)
    if index >= pieces:
        return ("", n, n)
    start, end = starts[index], starts[index + 1]
    return (text[start:end], start, end)


QUESTIONS = ((-1, Atspi.Text.get_text_before_offset), (0, Atspi.Text.get_text_at_offset),
             (1, Atspi.Text.get_text_after_offset))


def check_pieces(field, text, label):
    for boundary, kind in KINDS.items():
        for offset in range(len(text) + 2):
            for where, question in QUESTIONS:
                r = call(question, field, offset, boundary)
                answer = (r.content, r.start_offset, r.end_offset)
                want = expected(text, kind, where, offset)
                if answer != want:
                    atspi.fail(f"{label}: {question.__name__}({offset}, {boundary.value_nick}) "
                               f"= {answer}, not {want}")


def check_caret_and_selection(field, text, label):
    n = len(text)
    for caret in sorted({0, n // 2, n}):
        call(Atspi.Text.set_caret_offset, field, caret)
        if call(Atspi.Text.get_caret_offset, field) != caret:
            atspi.fail(f"{label}: the caret set at {caret} reads back elsewhere")
    if n >= 2:
        call(Atspi.Text.set_selection, field, 0, 1, n)
        r = call(Atspi.Text.get_selection, field, 0)
        if (call(Atspi.Text.get_n_selections, field), r.start_offset, r.end_offset) != (1, 1, n):
            atspi.fail(f"{label}: the selection (1, {n}) reads back as "
                       f"({r.start_offset}, {r.end_offset})")
        call(Atspi.Text.remove_selection, field, 0)
    if call(Atspi.Text.get_n_selections, field) != 0:
        atspi.fail(f"{label}: a selection is left")
    run = call(Atspi.Text.get_attribute_run, field, 0, False)
    if n > 0 and (run.start_offset, run.end_offset) != (0, n):
        atspi.fail(f"{label}: the attribute run at 0 is ({run.start_offset}, {run.end_offset})")


def check_editing(field, text, label, editable):
    edits = [(Atspi.EditableText.set_text_contents, ("12,5",), "12,5"),
             (Atspi.EditableText.insert_text, (0, "1", 1), "112,5"),
             (Atspi.EditableText.delete_text, (3, 5), "112"),
             (Atspi.EditableText.set_text_contents, (text,), text)]
    for edit, args, result in edits:
        call(edit, field, *args)
        now = atspi.text_of(field)
        if now != (result if editable else text):
            atspi.fail(f"{label}: {edit.__name__}{args} leaves {now!r}")


def check_fields(session, fixture):
    session.start([fixture, *TEXTS])
    app = session.application("accessible_edit_fixture")
    for number, text in enumerate(TEXTS, start=1):
        for name, editable in ((f"input {number}", True), (f"result {number}", False)):
            label = f"{name} ({len(text)} characters)"
            field = atspi.find(app, name=name, role=Atspi.Role.TEXT)
            count = call(Atspi.Text.get_character_count, field)
            if atspi.text_of(field) != text or count != len(text):
                atspi.fail(f"{label}: the whole text reads {atspi.text_of(field)!r} ({count})")
            check_pieces(field, text, label)
            check_caret_and_selection(field, text, label)
            check_editing(field, text, label, editable)
    print(f"{len(TEXTS) * 2} fields answer every question")


# The window's fields: the label's text as the name, whether read-only.
WINDOW_FIELDS = sorted([
    ("Kabelwiderstand", False), ("Kabelkapazität", False), ("Anzahl der Zähler:", False),
    ("Max. Kabellänge:", True), ("Gesamtkapazität:", True), ("Länge bei 300 Bits/s max.:", True),
    ("Länge bei 2400 Bits/s max.:", True), ("Länge bei 9600 Bits/s max.:", True),
    ("Anzahl der Zähler:", True), ("Max. Baudrate:", True), ("Max. Kabellänge:", True),
    ("Kabellänge:", False), ("Anzahl:", True), ("300 Bits/s", True), ("2400 Bits/s", True),
    ("9600 Bits/s", True), ("Kabellänge:", True), ("Max. Baudrate:", True),
    ("Max. Anzahl Zähler:", True),
])


def check_window(session, program):
    session.start([program], LC_NUMERIC="de_DE.UTF-8")
    app = session.application("mbusplan")
    fields = atspi.find_all(app, role=Atspi.Role.TEXT)
    seen = sorted((f.get_name(), "read-only" in atspi.states(f)) for f in fields)
    if seen != WINDOW_FIELDS:
        atspi.fail(f"the window's fields are {seen}")
    for field in fields:
        interfaces = set(field.get_interfaces())
        if not {"Text", "EditableText", "Action", "Component"} <= interfaces:
            atspi.fail(f"{field.get_name()}: interfaces {sorted(interfaces)}")
        if not {"editable", "focusable", "enabled"} <= atspi.states(field):
            atspi.fail(f"{field.get_name()}: states {sorted(atspi.states(field))}")
        labels = [r for r in field.get_relation_set()
                  if r.get_relation_type() == Atspi.RelationType.LABELLED_BY]
        if len(labels) != 1 or labels[0].get_target(0).get_name() != field.get_name():
            atspi.fail(f"{field.get_name()}: not labelled by its label")
    print(f"the window's {len(fields)} fields keep their names, roles and states")


def main():
    fixture, program = sys.argv[1:3]
    with atspi.Session() as session:
        try:
            check_fields(session, fixture)
            check_window(session, program)
        except atspi.Hang as hang:
            atspi.fail(hang)
    print("PASS")


if __name__ == "__main__":
    main()
