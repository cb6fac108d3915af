# What the office suites share: the real program with a dictation, Writer with the extension
# where the package puts it, and the calls of both on the test bus.
#
# Environment: HORCH_PROGRAM (the program), HORCH_OXT_STAGE (the unpacked extension folder);
# DISPLAY, XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS from scripts/testenv.
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import uno
import unohelper
from com.sun.star.connection import NoConnectException
from com.sun.star.frame import XDispatchResultListener
from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK
from com.sun.star.util import URL

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
import program_view  # noqa: E402
from waiting import wait_for  # noqa: E402

PROGRAM = "de.quellmark.Horchwerk"
PROGRAM_PATH = "/de/quellmark/Horchwerk"
WRITER = "de.quellmark.Horchwerk.Writer"
WRITER_PATH = "/de/quellmark/Horchwerk/Writer"
LENGTH = 480  # seconds of the dictation fixture

# No tip of the day to take the focus; German as the document language, which brings
# AutoCorrect's replacement of "<<" and ">>" with guillemets.
PROFILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support",
                       "writer-profile.xcu")


def bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def has_owner(name):
    reply = bus().call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus", "NameHasOwner", GLib.Variant("(s)", (name,)),
                            None, Gio.DBusCallFlags.NONE, -1, None)
    return reply.unpack()[0]


def call(name, path, interface, method, arguments=None):
    return bus().call_sync(name, path, interface, method, arguments, None,
                           Gio.DBusCallFlags.NO_AUTO_START, 10000, None).unpack()


def program_property(name):
    return call(PROGRAM, PROGRAM_PATH, "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", (PROGRAM, name)))[0]


def insert_if_active(text, seconds):
    """Asks the extension as Horchwerk does, with a deadline `seconds` from now."""
    deadline = max(0, time.monotonic_ns() + int(seconds * 1e9))
    return call(WRITER, WRITER_PATH, WRITER, "InsertIfActive",
                GLib.Variant("(st)", (text, deadline)))


def make_dictation(folder):
    """A dictation of LENGTH seconds in `folder`; gives its path."""
    dictation = os.path.join(folder, "diktat.mp3")
    subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                    "sine=frequency=440:sample_rate=8000", "-t", str(LENGTH), "-ac", "1",
                    "-b:a", "8k", dictation], check=True, timeout=120)
    return dictation


def require(*variables):
    for variable in variables:
        if not os.environ.get(variable):
            raise AssertionError(variable + " is not set: run inside scripts/testenv")


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True,
                          timeout=30).stdout.strip()


class Horchwerk:
    """The real program with the dictation open, a reference format and the file's offset."""

    def __init__(self, home, dictation, reference_format=0, offset=0, environment=None):
        config = os.path.join(home, "config", "Quellmark")
        os.makedirs(config, exist_ok=True)
        # QSettings writes a space in a name as %20.
        with open(os.path.join(config, "Horchwerk.conf"), "w") as settings:
            settings.write("[General]\n"
                           f"letzte%20bearbeitete%20Datei%201={dictation}\n"
                           "letzte%20bearbeitete%20Datei%201m=0\n"
                           f"letzte%20bearbeitete%20Datei%201v={offset}\n"
                           f"Verweisformat={reference_format}\n")
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   HORCH_MESSAGE_LOG=os.path.join(home, "messages"))
        env.update(environment or {})
        # What this run says, not what the one before said.
        if os.path.exists(env["HORCH_MESSAGE_LOG"]):
            os.remove(env["HORCH_MESSAGE_LOG"])
        self.process = subprocess.Popen([os.environ["HORCH_PROGRAM"], dictation], env=env,
                                        stdout=subprocess.DEVNULL, start_new_session=True)
        if not wait_for(lambda: has_owner(PROGRAM) and program_property("File"), 60):
            self.stop()
            raise AssertionError("Horchwerk did not come up with the dictation")
        self.env = env
        self.messages = env["HORCH_MESSAGE_LOG"]

    def seek(self, second):
        call(PROGRAM, PROGRAM_PATH, PROGRAM, "SeekTo", GLib.Variant("(d)", (second,)))
        # The display shows the new second at the next tick.
        wait_for(lambda: abs(self.position() - second) < 0.2, 5)
        time.sleep(0.5)

    def position(self):
        return program_property("Position")

    def said(self):
        """The messages the program gave so far, one a line."""
        return program_view.messages(self.messages)

    def playing(self):
        return program_view.playing(call)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        wait_for(lambda: not has_owner(PROGRAM), 10)


class Result(unohelper.Base, XDispatchResultListener):
    def __init__(self):
        self.state = None
        self.message = None

    def dispatchFinished(self, event):
        self.state = event.State
        self.message = event.Result

    def disposing(self, _source):
        pass


class Writer:
    """Writer on the test display with the extension where the package puts it; `environment`
    adds to the test's own variables (another display, another face of the office)."""

    def __init__(self, environment=None):
        self.folder = tempfile.mkdtemp(prefix="horch-office-")
        user = os.path.join(self.folder, "profile", "user")
        os.makedirs(user)
        shutil.copy(PROFILE, os.path.join(user, "registrymodifications.xcu"))
        bundled = os.path.join(self.folder, "extensions")
        os.makedirs(bundled)
        shutil.copytree(os.environ["HORCH_OXT_STAGE"], os.path.join(bundled, "horchwerk"))
        pipe = "horchwerk-office-%d" % os.getpid()
        self.process = subprocess.Popen(
            ["soffice", "-env:UserInstallation=file://" + os.path.join(self.folder, "profile"),
             "-env:BUNDLED_EXTENSIONS=file://" + bundled, "--norestore", "--nologo",
             "--accept=pipe,name=%s;urp;" % pipe],
            env={**os.environ, **(environment or {})}, stdout=subprocess.DEVNULL,
            start_new_session=True)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)

        def connect():
            try:
                return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            except NoConnectException:
                return None
        self.context = wait_for(connect, 240, 0.5)
        if self.context is None:
            raise AssertionError("Writer did not open its UNO pipe")
        manager = self.context.ServiceManager
        self.desktop = manager.createInstanceWithContext("com.sun.star.frame.Desktop",
                                                         self.context)
        self.urls = manager.createInstanceWithContext("com.sun.star.util.URLTransformer",
                                                      self.context)
        self.document = None
        self.new_document()
        self.window = ""

    def new_document(self):
        """Opens an empty document in a window of its own, which the desktop makes the active
        one, and closes the one before."""
        before = self.document
        self.document = self.desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                                          ())
        self.frame = self.document.getCurrentController().getFrame()
        if before is not None:
            before.setModified(False)
            before.getCurrentController().getFrame().close(True)

    def active(self):
        return self.frame.getContainerWindow().isActive()

    def dispatch(self, command):
        url = URL()
        url.Complete = "vnd.quellmark.horchwerk:" + command
        _, url = self.urls.parseStrict(url)
        dispatch = self.frame.queryDispatch(url, "_self", 0)
        if dispatch is None:
            raise AssertionError("no dispatch for " + url.Complete)
        result = Result()
        dispatch.dispatchWithNotification(url, (), result)
        return result.state, result.message

    def write(self, *paragraphs):
        text = self.document.getText()
        text.setString("")
        cursor = text.createTextCursor()
        for index, paragraph in enumerate(paragraphs):
            if index:
                text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
            text.insertString(cursor, paragraph, False)

    def place(self, paragraph, column, select=0):
        cursor = self.document.getText().createTextCursor()
        cursor.gotoStart(False)
        for _ in range(paragraph):
            cursor.gotoNextParagraph(False)
        cursor.goRight(column, False)
        view = self.document.getCurrentController().getViewCursor()
        view.gotoRange(cursor, False)
        if select:
            view.goRight(select, True)

    def text(self):
        return self.document.getText().getString()

    def focus(self):
        """Gives the document window the keyboard focus, as the typist's click would."""
        if not self.window:
            self.window = wait_for(lambda: xdotool("search", "--onlyvisible", "--name",
                                                   "LibreOffice Writer").split("\n")[-1], 240, 0.5)
        xdotool("windowfocus", "--sync", self.window)
        return wait_for(self.active, 10)

    def close(self):
        try:
            self.document.setModified(False)
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(5)
        shutil.rmtree(self.folder, ignore_errors=True)




def stop_process(process, timeout=10):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(5)


class Compositor:
    """A Wayland compositor with a keyboard, as on a desktop: weston in a window of the test
    display, whose keyboard it hands to the Wayland window it makes active, as a desktop does.
    (Its headless backend has no keyboard, so no window there is ever active or inactive.)"""

    def __init__(self):
        self.socket = "horch-office-%d" % os.getpid()
        self.log = tempfile.NamedTemporaryFile(prefix="horch-weston-", suffix=".log")
        version = subprocess.run(["weston", "--version"], capture_output=True, text=True,
                                 timeout=30).stdout.split()[-1]
        # Weston 12 named the software renderer's option anew.
        pixman = "--renderer=pixman" if int(version.split(".")[0]) >= 12 else "--use-pixman"
        self.process = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", pixman, "--no-config", "--idle-time=0",
             "--socket=" + self.socket], stdout=self.log, stderr=subprocess.STDOUT,
            start_new_session=True)
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], self.socket)
        if not wait_for(lambda: os.path.exists(path) or self.process.poll() is not None, 20):
            self.stop()
            raise AssertionError("weston did not open its socket")
        if self.process.poll() is not None:
            said = self.said()
            self.stop()
            raise AssertionError("weston ended: " + said)
        # The display's keyboard goes to weston's window, which gives it to its active window.
        window = wait_for(lambda: xdotool("search", "--onlyvisible", "--class", "weston"), 20)
        if not window:
            said = self.said()
            self.stop()
            raise AssertionError("weston showed no window: " + said)
        xdotool("windowfocus", "--sync", window.split("\n")[-1])

    def switch_window(self):
        """Super+Tab, as a typist goes back to the window she was in before the active one."""
        xdotool("keydown", "super", "key", "Tab", "keyup", "super")

    def said(self):
        with open(self.log.name) as log:
            return log.read()

    def environment(self):
        return {"WAYLAND_DISPLAY": self.socket}

    def stop(self):
        stop_process(self.process)
        self.log.close()


PORTAL_PROGRAM = "/usr/libexec/xdg-desktop-portal"
PORTAL_BACKEND = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "portal",
                              "desktop_backend.py")
DESKTOP = "org.freedesktop.impl.portal.Test"


def owner_pid(name):
    try:
        reply = bus().call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                GLib.Variant("(s)", (name,)), None, Gio.DBusCallFlags.NONE, -1,
                                None)
    except GLib.Error:
        return None
    return reply.unpack()[0]


class Portal:
    """The real xdg-desktop-portal with the tests' desktop behind it (tests/portal), started
    with the desktop's `parameters`; the desktop's test methods through backend()."""

    def __init__(self, parameters):
        self.folder = tempfile.mkdtemp(prefix="horch-portal-")
        with open(os.path.join(self.folder, "test.portal"), "w") as portal:
            portal.write("[portal]\nDBusName=%s\n"
                         "Interfaces=org.freedesktop.impl.portal.GlobalShortcuts;"
                         "org.freedesktop.impl.portal.RemoteDesktop;\nUseIn=test\n" % DESKTOP)
        # The system's Python: the one Debian's python3-dbusmock belongs to.
        self.desktop = subprocess.Popen(
            ["/usr/bin/python3", "-m", "dbusmock", "--template", PORTAL_BACKEND, "-p",
             json.dumps(parameters)], stdout=subprocess.DEVNULL, start_new_session=True)
        self.portal = None
        self._wait_for_name(DESKTOP, self.desktop)
        self.portal = subprocess.Popen(
            [PORTAL_PROGRAM, "--replace"],
            env=dict(os.environ, XDG_DESKTOP_PORTAL_DIR=self.folder, XDG_CURRENT_DESKTOP="test"),
            stdout=subprocess.DEVNULL, start_new_session=True)
        self._wait_for_name("org.freedesktop.portal.Desktop", self.portal)

    # Until the process itself holds the name: the bus may have started a portal of its own
    # for an earlier client, which ours replaces.
    def _wait_for_name(self, name, process):
        if not wait_for(lambda: owner_pid(name) == process.pid or process.poll() is not None,
                        15, 0.05) or process.poll() is not None:
            self.stop()
            raise AssertionError(name + " did not come up on the test bus")

    def backend(self, method, *arguments):
        signature = "(" + "s" * len(arguments) + ")"
        return call(DESKTOP, "/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Mock",
                    method, GLib.Variant(signature, arguments) if arguments else None)

    def stop(self):
        for process in (self.portal, self.desktop):
            if process is not None:
                stop_process(process, 5)
        shutil.rmtree(self.folder, ignore_errors=True)
