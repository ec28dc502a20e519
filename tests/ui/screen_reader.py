"""The window with a real screen reader: Orca, its speech read from its debug log.

Orca starts first, then the window; real key presses move the focus over both shared inputs
and the first page's fields, press "Berechnen" with Space and tab through the results, then do
the same on the second page. Every time Orca announces a field that holds a value, the
announcement must hold that value whole ("75", not "7"). Each step waits for Orca's log to show
the new focus, never for a fixed time.
Usage: screen_reader.py path/to/mbusplan (on an X display with a window manager)
"""

import os
import pty
import re
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi  # noqa: E402

# What each key press moves the focus to: the key, the role and name Orca logs for the new
# focus, and the value a field holds there (None: no field, or an empty one).
PAGE_TAB = ("page tab list", "Berechnung der Länge")
FIRST_PAGE = [
    ("Tab", "text", "Kabelkapazität", "50"),
    ("Tab", *PAGE_TAB, None),
    ("Tab", "text", "Anzahl der Zähler:", "50"),
    ("Tab", "text", "Max. Kabellänge:", None),
    ("Tab", "push button", "Berechnen", None),
    ("space", None, None, None),
    ("Tab", "text", "Gesamtkapazität:", "192,2"),
    ("Tab", "text", "Länge bei 300 Bits/s max.:", "19"),
    ("Tab", "text", "Länge bei 2400 Bits/s max.:", "5"),
    ("Tab", "text", "Länge bei 9600 Bits/s max.:", "1"),
    ("Tab", "text", "Anzahl der Zähler:", "50"),
    ("Tab", "text", "Max. Baudrate:", "2400"),
    ("Tab", "text", "Max. Kabellänge:", "2,844"),
    ("Tab", "text", "Kabelwiderstand", "75"),
    ("Tab", "text", "Kabelkapazität", "50"),
    ("Tab", *PAGE_TAB, None),
    ("Tab", "text", "Anzahl der Zähler:", "50"),
    ("Tab", "text", "Max. Kabellänge:", "2,844"),
]
SECOND_PAGE = [
    ("shift+Tab", "text", "Anzahl der Zähler:", "50"),
    ("shift+Tab", *PAGE_TAB, None),
    ("Right", "page tab", "Berechnung der Zähleranzahl", None),
    *[("Tab", "text", name, None) for name in
      ("300 Bits/s", "2400 Bits/s", "9600 Bits/s", "Kabellänge:", "Max. Baudrate:",
       "Max. Anzahl Zähler:")],
    ("Tab", "push button", "Berechnen", None),
    ("space", None, None, None),
    ("Tab", "text", "Kabellänge:", "2"),
    ("Tab", "text", "Anzahl:", "71"),
    ("Tab", "text", "Kabelwiderstand", "75"),
    ("Tab", "text", "Kabelkapazität", "50"),
    ("Tab", "page tab list", "Berechnung der Zähleranzahl", None),
    ("Tab", "text", "300 Bits/s", "900"),
    ("Tab", "text", "2400 Bits/s", "200"),
    ("Tab", "text", "9600 Bits/s", "0"),
    ("Tab", "text", "Kabellänge:", "2"),
    ("Tab", "text", "Max. Baudrate:", "2400"),
    ("Tab", "text", "Max. Anzahl Zähler:", "71"),
]

FOCUSED = re.compile(r" - EVENT MANAGER: Dequeued object:state-changed:focused "
                     r"\[(.*) \| (.*)\] \(1,")
SPEECH = re.compile(r" - SPEECH OUTPUT: '(.*)'\s*[\[{]")
DONE = "TOTAL PROCESSING TIME"
NUMBER = re.compile(r"\d[\d,]*")


class Log:
    """Orca's debug log, read as Orca writes it. Orca opens the log with Python's default
    buffering, which holds back the last few kilobytes of a file; on a terminal it writes each
    line at once, so the log goes to a pseudo-terminal that a thread reads."""

    def __init__(self, path):
        self.lines = []
        self._master, self._slave = pty.openpty()
        self.device = os.ttyname(self._slave)
        self._copy = open(path, "w")
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                return
            pending += chunk
            *complete, pending = pending.split(b"\n")
            text = [line.decode("utf-8", "replace").rstrip("\r") for line in complete]
            with self.lock:
                self.lines.extend(text)
            self._copy.write("".join(f"{line}\n" for line in text))
            self._copy.flush()

    def end(self):
        """The number of lines read so far: where the next line will stand."""
        with self.lock:
            return len(self.lines)

    def wait(self, what, start, predicate, timeout=20.0):
        """The index of the first line from start on that satisfies predicate."""
        def found():
            with self.lock:
                for i in range(start, len(self.lines)):
                    if predicate(self.lines[i]):
                        return i + 1
            return None
        return atspi.wait_for(f"Orca's log: {what}", found, timeout) - 1


def focus_reaches(log, role, name, start):
    """What Orca said from line start on until it had handled the event of the focus reaching
    (role, name): the field's own selection and focus events come before that one, and
    their speech with them."""
    def reaches(line):
        focused = FOCUSED.search(line)
        return focused is not None and focused.groups() == (role, name)
    at = log.wait(f"focus on {role} {name!r}", start, reaches)
    end = log.wait(f"Orca's handling of the focus on {name!r}", at, lambda line: DONE in line)
    with log.lock:
        said = [m.group(1) for line in log.lines[start:end] if (m := SPEECH.search(line))]
    return said


def cut_short(said, value):
    """Why what was said does not hold value whole: the value missing, or a number that is the
    value cut short ("7" for "75", "192," for "192,2"); None when it holds it."""
    numbers = [n for utterance in said for n in NUMBER.findall(utterance)]
    if value not in numbers:
        return "the value is not said"
    short = [n for n in numbers if n != value and value.startswith(n)]
    return f"said cut short as {short}" if short else None


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def main():
    program = sys.argv[1]
    with atspi.Session() as session:
        home = os.path.join(session.work, "home")
        runtime = os.path.join(session.work, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        log = Log(os.path.join(session.work, "orca-debug.log"))
        session.start(
            ["orca", "--debug-file", log.device, "--user-prefs", os.path.join(home, "orca")],
            HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
            XDG_DATA_HOME=os.path.join(home, ".local", "share"),
            XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=runtime,
            GSETTINGS_BACKEND="memory",
            # Speech goes to the log only: no speech server is started or reached.
            SPEECHD_CMD="/bin/false",
            SPEECHD_ADDRESS=f"unix_socket:{os.path.join(runtime, 'no-speech-dispatcher')}")
        ready = log.wait("Orca's start", 0, lambda line: "ORCA: Startup complete" in line, 60)

        session.start([program], LC_NUMERIC="de_DE.UTF-8")
        checked = [("Kabelwiderstand", focus_reaches(log, "text", "Kabelwiderstand", ready), "75")]
        for press, role, name, value in FIRST_PAGE + SECOND_PAGE:
            start = log.end()
            key(press)
            if role is None:
                continue  # the press computes; the next focus shows the results
            said = focus_reaches(log, role, name, start)
            if value is not None:
                checked.append((name, said, value))

        faults = [(name, said, value, why) for name, said, value in checked
                  if (why := cut_short(said, value)) is not None]
        for name, said, value, why in faults:
            print(f"{name} holds {value!r}, Orca said {said}: {why}", file=sys.stderr)
        if faults:
            atspi.fail(f"{len(faults)} of {len(checked)} fields announced without their whole "
                       "value")
        print(f"{len(checked)} fields announced with their whole value")
    print("PASS")


if __name__ == "__main__":
    main()
