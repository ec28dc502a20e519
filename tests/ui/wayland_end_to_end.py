"""The real program on Wayland: weston's headless compositor and Qt's Wayland platform, the
window driven and read over the accessibility bus as a screen reader would.

Starts the window (its client size, its fields), computes the first page with the defaults,
switches to the second page and computes it, shows the message dialog for an empty input and
the error box for a failure (each read and closed with its OK button), and closes the window
with the compositor's close request (tests/support/weston_close.cpp), expecting exit code 0.
Everything the program writes to its output must be free of warnings: where the compositor
places the window, the program does not try to.
Usage: wayland_end_to_end.py path/to/mbusplan path/to/weston_close.so
"""

import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi  # noqa: E402
from atspi import Atspi, call  # noqa: E402

CAPTION = "M-Bus Netzwerkberrechnung"
TITLE = "mbusplan"
Role = Atspi.Role

# The fields of each page in their order on the page, found by name (the nth of that name).
FIRST_PAGE = [("Max. Kabellänge:", 0, "2,844"), ("Gesamtkapazität:", 0, "192,2"),
              ("Länge bei 300 Bits/s max.:", 0, "19"), ("Länge bei 2400 Bits/s max.:", 0, "5"),
              ("Länge bei 9600 Bits/s max.:", 0, "1"), ("Anzahl der Zähler:", 1, "50"),
              ("Max. Baudrate:", 0, "2400"), ("Max. Kabellänge:", 1, "2,844")]
SECOND_PAGE = [("Anzahl:", 0, "71"), ("300 Bits/s", 0, "900"), ("2400 Bits/s", 0, "200"),
               ("9600 Bits/s", 0, "0"), ("Kabellänge:", 0, "2"), ("Max. Baudrate:", 1, "2400"),
               ("Max. Anzahl Zähler:", 0, "71")]


def start_weston(session, module):
    """weston's headless compositor with its desktop shell and the close module; returns the
    process and the environment that puts a client on it."""
    runtime = os.path.join(session.work, "runtime")
    os.makedirs(runtime, mode=0o700)
    socket = "wayland-mbusplan"
    weston = session.start(
        ["weston", "--no-config", "--backend=headless-backend.so", f"--socket={socket}",
         "--width=1024", "--height=768", "--idle-time=0", f"--modules={module}"],
        XDG_RUNTIME_DIR=runtime)
    atspi.wait_for("weston's socket", lambda: os.path.exists(os.path.join(runtime, socket)))
    # No client-side title bar: weston draws none, so Qt would load its decoration plugin,
    # which frees neither what it allocates nor stays loaded to the end, and LeakSanitizer
    # then reports 128 bytes in a module it can no longer name (or suppress). The tests read
    # the window's own contents, which the title bar does not touch.
    return weston, {"XDG_RUNTIME_DIR": runtime, "WAYLAND_DISPLAY": socket,
                    "QT_QPA_PLATFORM": "wayland", "QT_WAYLAND_DISABLE_WINDOWDECORATION": "1"}


def field(window, name, nth=0):
    return atspi.find(window, name=name, role=Role.TEXT, nth=nth)


def set_text(window, name, text, nth=0):
    call(Atspi.EditableText.set_text_contents, field(window, name, nth), text)
    if atspi.text_of(field(window, name, nth)) != text:
        atspi.fail(f"{name} does not take {text!r}")


def page_results(window, fields):
    return [atspi.text_of(field(window, name, nth)) for name, nth, _ in fields]


def press_and_wait(button, what, predicate):
    atspi.press(button)
    return atspi.wait_for(what, predicate)


def box(app, caption):
    """The box captioned caption: its text and its OK button, once it is on the screen."""
    def shown():
        dialogs = atspi.find_all(app, name=caption, role=Role.DIALOG)
        return dialogs[0] if dialogs and "showing" in atspi.states(dialogs[0]) else None
    dialog = atspi.wait_for(f"a box captioned {caption!r}", shown)
    view = atspi.find(dialog, role=Role.TEXT)
    return dialog, atspi.text_of(view), atspi.find(dialog, name="OK", role=Role.PUSH_BUTTON)


def close_box(app, dialog, ok):
    atspi.press(ok)
    atspi.wait_for("the box to close", lambda: not atspi.find_all(app, role=Role.DIALOG))


def main():
    program, module = sys.argv[1], os.path.abspath(sys.argv[2])
    os.environ.pop("DISPLAY", None)  # Wayland only: no X server to fall back to
    with atspi.Session() as session:
        weston, wayland = start_weston(session, module)
        process = session.start([program], LC_NUMERIC="de_DE.UTF-8", **wayland)
        app = session.application(TITLE)
        window = atspi.find(app, name=CAPTION)
        size = call(Atspi.Component.get_size, window)
        if (size.x, size.y) != (646, 415):
            atspi.fail(f"client area {size.x} x {size.y}")
        print("started on Wayland: client area 646 x 415")

        buttons = atspi.find_all(window, name="Berechnen", role=Role.PUSH_BUTTON)
        if len(buttons) != 2:
            atspi.fail(f"{len(buttons)} buttons named Berechnen")
        expected = [value for _, _, value in FIRST_PAGE]
        press_and_wait(buttons[0], "the first page's results",
                       lambda: page_results(window, FIRST_PAGE) == expected)
        print("first page:", ", ".join(expected))

        tab = atspi.find(window, name="Berechnung der Zähleranzahl", role=Role.PAGE_TAB)
        press_and_wait(tab, "the second page", lambda: "showing" in atspi.states(buttons[1]))
        expected = [value for _, _, value in SECOND_PAGE]
        press_and_wait(buttons[1], "the second page's results",
                       lambda: page_results(window, SECOND_PAGE) == expected)
        print("second page:", ", ".join(expected))

        set_text(window, "Kabellänge:", "", nth=1)
        atspi.press(buttons[1])
        dialog, text, ok = box(app, TITLE)
        if text != "Manque paramètres":
            atspi.fail(f"the message dialog says {text!r}")
        close_box(app, dialog, ok)
        print("message dialog: Manque paramètres, closed with OK")

        tab = atspi.find(window, name="Berechnung der Länge", role=Role.PAGE_TAB)
        press_and_wait(tab, "the first page", lambda: "showing" in atspi.states(buttons[0]))
        set_text(window, "Kabelkapazität", "0")
        set_text(window, "Anzahl der Zähler:", "-5")
        atspi.press(buttons[0])
        dialog, text, ok = box(app, TITLE)
        if text != "Division par zéro en virgule flottante.":
            atspi.fail(f"the error box says {text!r}")
        close_box(app, dialog, ok)
        written = atspi.text_of(field(window, "Max. Kabellänge:"))
        if written != "-28,444":
            atspi.fail(f"the field written before the failure holds {written!r}")
        print("error box: Division par zéro en virgule flottante., closed with OK")

        weston.send_signal(signal.SIGUSR1)  # the compositor's close request
        try:
            status = process.wait(10)
        except subprocess.TimeoutExpired:
            atspi.fail("still running 10 s after the compositor's close request")
        if status != 0:
            atspi.fail(f"exit code {status} after the close request")
        print("closed by the compositor, exit code 0")
        output = session.log(os.path.basename(program)).strip()
        if output:
            atspi.fail(f"the program wrote:\n{output}")
    print("PASS")


if __name__ == "__main__":
    main()
