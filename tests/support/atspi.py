"""The accessibility bus (AT-SPI) for the tests that drive and read a real window.

    import atspi
    with atspi.Session() as session:          # a private D-Bus session with its AT-SPI bus
        session.start([program], LC_NUMERIC="de_DE.UTF-8")   # stopped when the session ends
        app = session.application("mbusplan")
        edit1 = atspi.find(app, name="Kabelwiderstand", role=atspi.Atspi.Role.TEXT)
        atspi.call(atspi.Atspi.Text.get_text, edit1, 0, -1)

Every question to the program goes through `call`, which waits at most CALL_TIMEOUT seconds:
a question still unanswered by then raises Hang, so a program that never answers fails the
test at once instead of being taken for a slow one. Run it with Debian's python3, for which
python3-pyatspi is installed. The session runs on the display of the environment (a private
Xvfb, or a Wayland compositor); it starts no display of its own. Its programs' output goes to
logs in a temporary folder, removed at the end unless MBUS_KEEP_LOGS is set.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

CALL_TIMEOUT = 5.0


class Hang(AssertionError):
    """A question to the program that was not answered within CALL_TIMEOUT seconds."""


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, predicate, timeout=10.0):
    """Returns predicate()'s first true value, polled every 50 ms; fails after timeout s."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"{what}: not within {timeout:g} s")
        time.sleep(0.05)


def call(function, *args):
    """function(*args) on the bus; raises Hang if it is not answered within CALL_TIMEOUT s."""
    started = time.monotonic()
    try:
        return function(*args)
    except GLib.Error as error:
        if time.monotonic() - started >= CALL_TIMEOUT - 0.5:
            name = getattr(function, "__name__", str(function))
            raise Hang(f"{name}{args[1:]} unanswered after {CALL_TIMEOUT:g} s") from error
        raise


class Session:
    """A private D-Bus session bus and an AT-SPI bus on it, with accessibility switched on
    (as a desktop does when a screen reader runs), and the programs started on them."""

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="atspi.")
        self._processes = []

    def __enter__(self):
        try:
            self._start_buses()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start_buses(self):
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
            os.environ.pop(name, None)
        read, write = os.pipe()
        self._track(subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", f"--print-address={write}"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=self._log("dbus")))
        os.close(write)
        with os.fdopen(read) as address:
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = address.readline().strip()
        if not os.environ["DBUS_SESSION_BUS_ADDRESS"]:
            fail("the D-Bus session did not start")
        launcher_log = self._log("at-spi-bus-launcher")
        self._track(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                     stdout=launcher_log, stderr=launcher_log))
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def enable():
            try:
                bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                              "Set", GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                                            GLib.Variant("b", True))),
                              None, Gio.DBusCallFlags.NO_AUTO_START, 1000, None)
                return True
            except GLib.Error:
                return False

        wait_for("the AT-SPI bus", enable)
        # Imported only now: it joins the bus that the environment names when first imported.
        import pyatspi  # noqa: F401
        Atspi.set_timeout(int(CALL_TIMEOUT * 1000), int(CALL_TIMEOUT * 1000))

    def __exit__(self, *exc):
        for process in reversed(self._processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if os.environ.get("MBUS_KEEP_LOGS"):
            print(f"logs kept in {self.work}", file=sys.stderr)
        else:
            shutil.rmtree(self.work, ignore_errors=True)
        return False

    def _track(self, process):
        self._processes.append(process)
        return process

    def _log(self, name):
        return open(os.path.join(self.work, f"{name}.log"), "w")

    def log(self, name):
        """What the program started as name wrote to its standard output and error."""
        with open(os.path.join(self.work, f"{name}.log")) as log:
            return log.read()

    def start(self, argv, name=None, **environment):
        """Starts argv with the session's buses and the given extra environment; its output goes
        to the log named name (argv[0]'s file name by default). Stopped when the session ends."""
        name = name or os.path.basename(argv[0])
        log = self._log(name)
        return self._track(subprocess.Popen(argv, env={**os.environ, **environment},
                                            stdout=log, stderr=subprocess.STDOUT))

    def application(self, name, timeout=30.0):
        """The application named name on the bus, once it has a window there."""
        def found():
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_name() == name and app.get_child_count() > 0:
                    return app
            return None
        return wait_for(f"application {name} on the accessibility bus", found, timeout)


def descendants(root):
    """root and everything below it, depth first, in the order of the children, each with its
    name and role; what vanishes while it is walked (a box that closes) is left out."""
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            name, role = node.get_name(), node.get_role()
            children = [node.get_child_at_index(i) for i in range(node.get_child_count())]
        except GLib.Error:
            continue
        yield node, name, role
        stack.extend(child for child in reversed(children) if child is not None)


def find_all(root, name=None, role=None):
    """Every accessible below root (root included) with the given name and role."""
    return [node for node, node_name, node_role in descendants(root)
            if (name is None or node_name == name) and (role is None or node_role == role)]


def find(root, name=None, role=None, nth=0, timeout=10.0):
    """The nth accessible below root with the given name and role, waiting for it to appear."""
    def found():
        matches = find_all(root, name, role)
        return matches[nth] if len(matches) > nth else None
    what = f"{role.value_nick if role else 'an accessible'} named {name!r} (#{nth + 1})"
    return wait_for(what, found, timeout)


def text_of(accessible):
    """The whole text of accessible's text interface."""
    return call(Atspi.Text.get_text, accessible, 0, -1)


def press(accessible):
    """Performs accessible's press action (a button's click), as a screen reader does."""
    names = [call(Atspi.Action.get_action_name, accessible, i)
             for i in range(call(Atspi.Action.get_n_actions, accessible))]
    if "Press" not in names:
        fail(f"{accessible.get_name()!r} offers no press action: {names}")
    call(Atspi.Action.do_action, accessible, names.index("Press"))


def states(accessible):
    """The names of accessible's states, e.g. {'editable', 'focusable', 'read-only'}."""
    state_set = accessible.get_state_set()
    return {state.value_nick for state in state_set.get_states()}
