# A headless GNOME session of the test's own: a logind stand-in on a private system bus, a
# session bus and runtime folder, gnome-shell on a virtual monitor with its Wayland display,
# the settings daemon's media keys (which run the custom shortcuts), and a keyboard through
# mutter's own RemoteDesktop interface. Nothing of the machine's own buses is touched.
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                                "support"))
from waiting import wait_for  # noqa: E402

MUTTER = "org.gnome.Mutter.RemoteDesktop"
MUTTER_PATH = "/org/gnome/Mutter/RemoteDesktop"

# evdev key codes, as the compositor takes them.
KEYCODES = {"Escape": 1, "F2": 60, "F3": 61, "F4": 62, "F5": 63, "Shift_L": 42}


def shell_version():
    """GNOME Shell's major version, as the installed shell names it."""
    words = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True,
                           timeout=30).stdout.split()
    return int(words[-1].split(".")[0])


class GnomeSession:
    def __init__(self, applications=None):
        """`applications`: desktop entries {file name: text} installed in the session's home
        before anything starts, as a package installs them before the typist logs in."""
        self.folder = tempfile.mkdtemp(prefix="horch-gnome-")
        self.processes = []
        runtime = os.path.join(self.folder, "run")
        os.makedirs(runtime, mode=0o700)
        home = os.path.join(self.folder, "home")
        os.makedirs(home)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_SESSION_TYPE": "wayland",
            "XDG_CURRENT_DESKTOP": "GNOME",
            "XDG_SESSION_DESKTOP": "gnome",
            "DESKTOP_SESSION": "gnome",
            "LANG": "C.UTF-8",
        }
        entries = os.path.join(self.env["XDG_DATA_HOME"], "applications")
        os.makedirs(entries)
        for name, text in (applications or {}).items():
            with open(os.path.join(entries, name), "w") as entry:
                entry.write(text)
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _spawn(self, name, command, env=None):
        log = open(os.path.join(self.folder, name + ".log"), "w")
        process = subprocess.Popen(command, env=env or self.env, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        log.close()
        self.processes.append(process)
        return process

    def log(self, name):
        with open(os.path.join(self.folder, name + ".log"), errors="replace") as log:
            return log.read()

    def _bus(self, name, config):
        socket = os.path.join(self.folder, name)
        process = self._spawn(name, ["dbus-daemon", "--nofork", "--nopidfile",
                                     "--config-file=" + config, "--address=unix:path=" + socket])
        if not wait_for(lambda: os.path.exists(socket) or process.poll() is not None, 10):
            raise AssertionError(name + " did not start:\n" + self.log(name))
        return "unix:path=" + socket

    def _start(self):
        # The system bus: a session bus's rules on a socket of our own, with logind's stand-in.
        system = self._bus("system-bus", "/usr/share/dbus-1/session.conf")
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = system
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._bus("session-bus",
                                                         "/usr/share/dbus-1/session.conf")
        self._spawn("logind", [sys.executable, "-m", "dbusmock", "--system", "--template", "logind"])
        self.system = Gio.DBusConnection.new_for_address_sync(
            system, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.bus = Gio.DBusConnection.new_for_address_sync(
            self.env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        if not wait_for(lambda: self._has_owner(self.system, "org.freedesktop.login1"), 20):
            raise AssertionError("the logind stand-in did not start:\n" + self.log("logind"))

        self.shell = self._spawn("gnome-shell", ["gnome-shell", "--wayland", "--headless",
                                                 "--no-x11", "--virtual-monitor", "1280x1024"])
        if not wait_for(lambda: self._has_owner(self.bus, "org.gnome.Shell") and
                        self._has_owner(self.bus, MUTTER) or self.shell.poll() is not None, 60):
            raise AssertionError("gnome-shell did not start:\n" + self.log("gnome-shell"))
        if self.shell.poll() is not None:
            raise AssertionError("gnome-shell ended:\n" + self.log("gnome-shell"))
        self.env["WAYLAND_DISPLAY"] = "wayland-0"
        # The settings daemon's part that grabs the custom shortcuts' keys through the shell.
        self._spawn("gsd-media-keys", ["/usr/libexec/gsd-media-keys"])
        if not wait_for(lambda: self._has_owner(self.bus, "org.gnome.SettingsDaemon.MediaKeys"),
                        30):
            raise AssertionError("gsd-media-keys did not start:\n" + self.log("gsd-media-keys"))
        self.keyboard = Keyboard(self.bus)
        # GNOME opens with the overview, which holds the keyboard; a typist leaves it first.
        if not wait_for(self._left_overview, 20, 0.5):
            raise AssertionError("the overview did not close")

    def _left_overview(self):
        if not self.call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties",
                         "Get", GLib.Variant("(ss)", ("org.gnome.Shell", "OverviewActive")))[0]:
            return True
        self.keyboard.tap("Escape")
        return False

    @staticmethod
    def _has_owner(bus, name):
        try:
            return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus", "NameHasOwner",
                                 GLib.Variant("(s)", (name,)), None, Gio.DBusCallFlags.NONE,
                                 5000, None).unpack()[0]
        except GLib.Error:
            return False

    def has_owner(self, name):
        return self._has_owner(self.bus, name)

    def call(self, name, path, interface, method, arguments=None, timeout=10000):
        return self.bus.call_sync(name, path, interface, method, arguments, None,
                                  Gio.DBusCallFlags.NONE, timeout, None).unpack()

    def spawn(self, name, command, env=None):
        return self._spawn(name, command, dict(self.env, **(env or {})))

    def gsettings(self, *arguments):
        return subprocess.run(["gsettings", *arguments], env=self.env, capture_output=True,
                              text=True, timeout=20).stdout.strip()

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
        for process in reversed(self.processes):
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(5)
        # Whatever the session bus started on its own (the portals, dconf) ends with the bus.
        shutil.rmtree(self.folder, ignore_errors=True)


class Keyboard:
    """A keyboard of the test's own: a RemoteDesktop session straight with mutter."""

    def __init__(self, bus):
        self.bus = bus
        path = self._call(MUTTER_PATH, MUTTER, "CreateSession")[0]
        self.session = path
        self._call(path, MUTTER + ".Session", "Start")
        # A harmless key first, so that no key a case presses is the session's first.
        time.sleep(0.5)
        self.tap("Shift_L")

    def _call(self, path, interface, method, arguments=None):
        return self.bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method,
                                  arguments, None, Gio.DBusCallFlags.NONE, 10000, None).unpack()

    def key(self, name, pressed):
        self._call(self.session, MUTTER + ".Session", "NotifyKeyboardKeycode",
                   GLib.Variant("(ub)", (KEYCODES[name], pressed)))

    def tap(self, name):
        self.key(name, True)
        time.sleep(0.05)
        self.key(name, False)

    def hold(self, name, seconds):
        self.key(name, True)
        time.sleep(seconds)
        self.key(name, False)
