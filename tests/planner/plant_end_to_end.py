"""The real plant window under Xvfb, driven by keys and read over the accessibility bus.

Opens a plant file given on the command line, reads the table's headings, cells and verdicts
through Qt's table interface and the plant's verdict from its labels; types into a cell and
reads the row's and the plant's verdict follow; undoes and redoes it; pastes a block from the
clipboard; saves, and compares the file; reopens it in a second window and compares every
cell; exports the documentation form through the file dialog and checks its text; closes the
window with the window manager's close request, expecting exit code 0.
Usage: plant_end_to_end.py path/to/mbusplant PLANT.csv   (on an X display, in_x_session.sh)
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi  # noqa: E402
from atspi import Atspi, call  # noqa: E402

Role = Atspi.Role
CAPTION = "M-Bus Anlagenplanung"
HEADINGS = ["Segment", "Kabel", "R (Ohm/km)", "C (nF/km)", "N", "L (km)", "Bemerkungen",
            "Master (Lasteinheiten)", "Verteilung", "Schleife gemessen (Ohm)",
            "Ruhestrom gemessen (mA)", "Spannungsabfall gemessen (V)", "Bus", "Abzweig von",
            "Mastertyp", "Höchste Rate", "Meldung", "300 Bits/s", "Grenze bei 300", "Reserve bei 300",
            "2400 Bits/s", "Grenze bei 2400", "Reserve bei 2400", "9600 Bits/s", "Grenze bei 9600",
            "Reserve bei 9600", "Abweichung Schleife", "Abweichung Ruhestrom", "Abweichung Abfall"]
L, MASTER, HIGHEST, WORKS300, LIMIT300, MARGIN300 = 5, 7, 15, 17, 18, 19


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--clearmodifiers", "--delay", "20", text], check=True)


def window_of(app):
    return atspi.find(app, role=Role.FRAME)


def table_of(window):
    return atspi.find(window, name="Segmente der Anlage", role=Role.TABLE)


def cells(table):
    """Every cell's text, row by row, through the table interface."""
    rows = call(Atspi.Table.get_n_rows, table)
    columns = call(Atspi.Table.get_n_columns, table)
    return [[call(Atspi.Table.get_accessible_at, table, r, c).get_name() for c in range(columns)]
            for r in range(rows)]


def cell(table, row, column):
    return call(Atspi.Table.get_accessible_at, table, row, column).get_name()


def label(window, name):
    return atspi.find(window, name=name, role=Role.LABEL)


def plant_verdict(window):
    names = [name for _, name, role in atspi.descendants(window) if role == Role.LABEL]
    return [name for name in names if name.startswith(("Anlage:", "Bei ", "Jedes "))
            or " beurteilt, " in name]


def wait_cell(table, row, column, text):
    atspi.wait_for(f"cell {row},{column} to read {text!r}",
                   lambda: cell(table, row, column) == text)


def start(session, program, path, name):
    process = session.start([program, path], name=name, LC_NUMERIC="de_DE.UTF-8",
                            XDG_CONFIG_HOME=os.path.join(session.work, "config"))
    return process


def x_window(caption):
    found = subprocess.run(["bash", "-c", f"source {SUPPORT}/x_session.sh >/dev/null; "
                            f"for i in $(seq 100); do find_window '{caption}' && exit 0; "
                            "sleep 0.1; done; exit 1"], capture_output=True, text=True)
    if found.returncode != 0:
        atspi.fail(f"no X window captioned {caption!r}")
    return found.stdout.split()[0]


SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")


def main():
    program, plant = sys.argv[1], sys.argv[2]
    with atspi.Session() as session:
        path = os.path.join(session.work, "anlage.csv")
        shutil.copy(plant, path)
        process = start(session, program, path, "first")
        app = session.application("mbusplant")
        window = window_of(app)
        atspi.wait_for("the file's name in the title",
                       lambda: window.get_name() == f"anlage.csv — {CAPTION}")
        table = table_of(window)
        headings = [call(Atspi.Table.get_column_header, table, c).get_name()
                    for c in range(call(Atspi.Table.get_n_columns, table))]
        if headings != HEADINGS:
            atspi.fail(f"the column headings are {headings}")
        rows = [call(Atspi.Table.get_row_header, table, r).get_name() for r in range(4)]
        if rows != ["1", "2", "3", "4"]:
            atspi.fail(f"the row headings are {rows}")
        table_cells = cells(table)
        if table_cells[0][:21] != ["Keller", "J-Y(St)Y 2x2x0,8", "75", "50", "50", "2",
                                   "Zählerraum", "", "", "", "", "", "", "", "", "2400 Bits/s", "",
                                   "ja", "Versorgung", "0,844 km, 21 Zähler", "ja"] \
                or table_cells[3][HIGHEST] != "keine":
            atspi.fail(f"the table reads {table_cells}")
        expected = ["Anlage: keine Baudrate, bei der jedes Segment arbeitet",
                    "Bei 300 Bits/s scheitert 1 Segment: Haus C",
                    "4 Segmente, 4 beurteilt, 1 ohne Baudrate oder nicht beurteilbar"]
        if plant_verdict(window) != expected:
            atspi.fail(f"the plant's verdict reads {plant_verdict(window)}")
        print("opened: headings, cells and the plant's verdict read over the bus")

        # Typed: L of Haus C, from the current cell (the first) down three rows and right five.
        # On X the title is matched past its dash, which WM_NAME holds in Latin-1.
        x_id = x_window(f"anlage\\.csv .* {CAPTION}")
        subprocess.run(["xdotool", "windowactivate", "--sync", x_id], check=False)
        key("ctrl+Home", "Down", "Down", "Down", *(["Right"] * L))
        type_text("1")
        key("Return")
        wait_cell(table, 3, L, "1")
        wait_cell(table, 3, HIGHEST, "2400 Bits/s")
        atspi.wait_for("the plant's verdict to follow",
                       lambda: plant_verdict(window)[0] == "Anlage: höchste Baudrate 2400 Bits/s")
        atspi.wait_for("the title's mark", lambda: window.get_name() == f"anlage.csv* — {CAPTION}")
        print("typed: the row's and the plant's verdict follow, the title is marked")

        key("ctrl+z")
        wait_cell(table, 3, L, "2,5")
        wait_cell(table, 3, HIGHEST, "keine")
        key("ctrl+shift+z")
        wait_cell(table, 3, L, "1")
        print("undone and redone")

        # The plant's own columns: the master's shown from the View menu (the plant has none, so
        # it stands hidden), then a master of 40 unit loads for Keller's 50 meters, undone.
        key("alt+a", "s", "Return")
        key("ctrl+Home", *(["Right"] * MASTER))
        type_text("40")
        key("Return")
        wait_cell(table, 0, LIMIT300, "Master")
        wait_cell(table, 0, MARGIN300, "-10 Zähler")
        key("ctrl+z")
        wait_cell(table, 0, LIMIT300, "Versorgung")
        print("the master's capacity typed and undone")

        # A block from a spreadsheet: N and L of Haus A and Haus B.
        subprocess.run(["xclip", "-selection", "clipboard"], input="20\t0,4\r\n140\t0,3\r\n",
                       text=True, check=True)
        key("ctrl+Home", "Down", *(["Right"] * 4), "ctrl+v")
        wait_cell(table, 1, 4, "20")
        wait_cell(table, 2, L, "0,3")
        print("pasted a block")

        key("ctrl+s")
        atspi.wait_for("the title without its mark",
                       lambda: window.get_name() == f"anlage.csv — {CAPTION}")
        with open(path, encoding="utf-8") as saved:
            text = saved.read()
        with open(plant, encoding="utf-8") as original:
            wanted = (original.read().replace(";10;0,5;", ";20;0,4;")
                      .replace(";150;0,5;", ";140;0,3;").replace(";60;2,5;", ";60;1;"))
        if text != wanted:
            atspi.fail(f"the saved file reads:\n{text}")
        before = cells(table)

        second = start(session, program, path, "second")
        atspi.wait_for("a second window", lambda: len(
            [a for a in (Atspi.get_desktop(0).get_child_at_index(i)
                         for i in range(Atspi.get_desktop(0).get_child_count()))
             if a is not None and a.get_name() == "mbusplant"]) == 2)
        apps = [a for a in (Atspi.get_desktop(0).get_child_at_index(i)
                            for i in range(Atspi.get_desktop(0).get_child_count()))
                if a is not None and a.get_name() == "mbusplant"]
        other = next(a for a in apps if a.get_process_id() == second.pid)
        reopened = cells(table_of(window_of(other)))
        if reopened != before:
            atspi.fail(f"reopened, the table reads {reopened}, not {before}")
        second.terminate()
        second.wait(10)
        print("saved, reopened and compared")

        # The documentation form through the file dialog: the name typed over the suggested one.
        pdf = os.path.join(session.work, "anlage.pdf")
        subprocess.run(["xdotool", "windowactivate", "--sync", x_id], check=False)
        key("ctrl+e")
        atspi.wait_for("the export dialog", lambda: atspi.find_all(
            app, name="Anlagenplan als PDF exportieren", role=Role.DIALOG))
        key("ctrl+a")
        type_text(pdf)
        key("Return")
        atspi.wait_for("the PDF", lambda: os.path.exists(pdf))
        atspi.wait_for("the dialog to close", lambda: not atspi.find_all(app, role=Role.DIALOG))
        form = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True).stdout
        for line in ("M-Bus Anlagenplan", "Höchste Baudrate der Anlage: 2400 Bits/s",
                     "Anlagendatei anlage.csv, 4 Segmente", "Segment Haus C", "mbusplant 1.0"):
            if line not in form:
                atspi.fail(f"the form lacks {line!r}:\n{form}")
        print("exported the documentation form")

        subprocess.run(["wmctrl", "-i", "-c", x_id], check=True)
        try:
            status = process.wait(10)
        except subprocess.TimeoutExpired:
            atspi.fail("still running 10 s after the close request")
        if status != 0:
            atspi.fail(f"exit code {status}")
        print("closed, exit code 0")
    print("PASS")


if __name__ == "__main__":
    main()
