"""The real plant window on Wayland: weston's headless compositor and Qt's Wayland platform,
read and driven over the accessibility bus (the headless backend has no seat for typing or a
clipboard). Opens a plant file given on the command line, reads the table and the verdicts and
the plant's verdict, exports the documentation form through the menu and the file dialog and
checks its text, and closes the window with the compositor's close request, expecting exit
code 0.
Usage: plant_wayland.py path/to/mbusplant path/to/weston_close.so PLANT.csv
"""

import os
import shutil
import signal
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "support"))
sys.path.insert(0, os.path.join(here, "..", "ui"))
import atspi  # noqa: E402
from atspi import Atspi, call  # noqa: E402
from plant_end_to_end import (CAPTION, HIGHEST, WORKS300, cells, plant_verdict,  # noqa: E402
                              table_of)
from wayland_end_to_end import start_weston  # noqa: E402

Role = Atspi.Role


def press_menu_item(app, name):
    item = atspi.find(app, name=name, role=Role.MENU_ITEM)
    names = [call(Atspi.Action.get_action_name, item, i)
             for i in range(call(Atspi.Action.get_n_actions, item))]
    call(Atspi.Action.do_action, item, names.index("Press"))


def main():
    program, module, plant = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    os.environ.pop("DISPLAY", None)  # Wayland only: no X server to fall back to
    with atspi.Session() as session:
        weston, wayland = start_weston(session, module)
        path = os.path.join(session.work, "anlage.csv")
        shutil.copy(plant, path)
        process = session.start([program, path], LC_NUMERIC="de_DE.UTF-8",
                                XDG_CONFIG_HOME=os.path.join(session.work, "config"), **wayland)
        app = session.application("mbusplant")
        window = atspi.find(app, role=Role.FRAME)
        atspi.wait_for("the file's name in the title",
                       lambda: window.get_name() == f"anlage.csv — {CAPTION}")
        table = cells(table_of(window))
        if [row[HIGHEST] for row in table] != ["2400 Bits/s", "9600 Bits/s", "2400 Bits/s",
                                               "keine"]:
            atspi.fail(f"the highest rates read {[row[HIGHEST] for row in table]}")
        if table[3][WORKS300:WORKS300 + 3] != ["nein", "Versorgung", "-0,13 km, -4 Zähler"]:
            atspi.fail(f"Haus C at 300 Bits/s reads {table[3][WORKS300:WORKS300 + 3]}")
        if plant_verdict(window)[:2] != ["Anlage: keine Baudrate, bei der jedes Segment arbeitet",
                                         "Bei 300 Bits/s scheitert 1 Segment: Haus C"]:
            atspi.fail(f"the plant's verdict reads {plant_verdict(window)}")
        print("started on Wayland: the table, its verdicts and the plant's verdict read")

        pdf = os.path.join(session.work, "anlage.pdf")
        press_menu_item(app, "Als PDF exportieren …")
        dialog = atspi.wait_for("the export dialog", lambda: next(iter(atspi.find_all(
            app, name="Anlagenplan als PDF exportieren", role=Role.DIALOG)), None))
        name = next(node for node, _, role in atspi.descendants(dialog)
                    if role == Role.TEXT and "editable" in atspi.states(node))
        call(Atspi.EditableText.set_text_contents, name, pdf)
        save = next(node for node, node_name, role in atspi.descendants(dialog)
                    if role == Role.PUSH_BUTTON and node_name.replace("&", "") == "Speichern")
        atspi.press(save)
        atspi.wait_for("the PDF", lambda: os.path.exists(pdf))
        form = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True).stdout
        for line in ("M-Bus Anlagenplan", "Die Anlage arbeitet bei keiner Baudrate.",
                     "Anlagendatei anlage.csv, 4 Segmente", "Segment Keller"):
            if line not in form:
                atspi.fail(f"the form lacks {line!r}:\n{form}")
        print("exported the documentation form through the menu and the file dialog")

        weston.send_signal(signal.SIGUSR1)  # the compositor's close request
        try:
            status = process.wait(10)
        except subprocess.TimeoutExpired:
            atspi.fail("still running 10 s after the compositor's close request")
        if status != 0:
            atspi.fail(f"exit code {status} after the close request")
        print("closed by the compositor, exit code 0")
    print("PASS")


if __name__ == "__main__":
    main()
