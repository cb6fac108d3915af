"""A desktop's side of the GlobalShortcuts and RemoteDesktop portals, for the tests.

python3-dbusmock template: the real xdg-desktop-portal talks to it as to a desktop. CreateSession
binds the shortcuts its options carry, as Plasma 5.27 does; BindShortcuts binds them as later
desktops do. Parameters:
  triggers        {shortcut id: trigger}, what the "user" chose instead of the preferred one
  start_response  the answer to RemoteDesktop.Start: 0 granted, 1 declined
  remote_version  the RemoteDesktop interface version to offer
  bind_lists      false: BindShortcuts answers without the shortcuts, which ListShortcuts gives
  session_response the answer to GlobalShortcuts.CreateSession (2: a backend that advertises
                  the keys but cannot give them)
  bind_response   the code BindShortcuts answers with (GNOME 48: 2, with the keys it bound)
  trigger_format  how a trigger is described, "%s" the key (GNOME: "Press %s")
Test methods on the mock interface: Press(id) activates a shortcut twice (a held key repeats)
and deactivates it; Bound() lists "id=trigger" of the last binding; Change(id, trigger) is the
user giving a shortcut another key in the desktop's settings; Keysyms() gives the keys
typed, as pairs keysym, state; Sessions() lists the shortcut sessions' handles; Starts()
counts the Start calls; Restored() tells for each
SelectDevices whether the portal brought back a session from a restore token.
"""

import time

import dbus
from dbusmock import MOCK_IFACE

BUS_NAME = "org.freedesktop.impl.portal.Test"
MAIN_OBJ = "/org/freedesktop/portal/desktop"
MAIN_IFACE = "org.freedesktop.impl.portal.GlobalShortcuts"
REMOTE_IFACE = "org.freedesktop.impl.portal.RemoteDesktop"
SYSTEM_BUS = False


def load(mock, parameters):
    mock.triggers = dict(parameters.get("triggers", {}))
    mock.start_response = int(parameters.get("start_response", 0))
    mock.bind_lists = bool(parameters.get("bind_lists", True))
    mock.session_response = int(parameters.get("session_response", 0))
    mock.bind_response = int(parameters.get("bind_response", 0))
    mock.trigger_format = str(parameters.get("trigger_format", "%s"))
    mock.sessions = []
    mock.bound = []
    mock.keysyms = []
    mock.starts = 0
    mock.create_shortcuts_session = lambda args: create_shortcuts_session(mock, args)
    mock.bind_shortcuts = lambda args: bind_shortcuts(mock, args)
    mock.list_shortcuts = lambda args: (
        dbus.UInt32(0),
        dbus.Dictionary({"shortcuts": shortcut_list(mock, mock.bound)}, signature="sv"),
    )
    mock.select_devices = lambda args: select_devices(mock, args)
    mock.start_session = lambda args: start_session(mock, args)
    mock.restored = []
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({"version": dbus.UInt32(1)}, signature="sv"))
    mock.AddProperties(
        REMOTE_IFACE,
        dbus.Dictionary(
            {
                "version": dbus.UInt32(int(parameters.get("remote_version", 2))),
                "AvailableDeviceTypes": dbus.UInt32(7),
            },
            signature="sv",
        ),
    )
    mock.AddMethods(
        MAIN_IFACE,
        [
            # The shortcuts go back in the result too: portal 1.16 reads them from there.
            ("CreateSession", "oosa{sv}", "ua{sv}", "ret = self.create_shortcuts_session(args)"),
            ("BindShortcuts", "ooa(sa{sv})sa{sv}", "ua{sv}", "ret = self.bind_shortcuts(args)"),
            ("ListShortcuts", "oo", "ua{sv}", "ret = self.list_shortcuts(args)"),
        ],
    )
    mock.AddMethods(
        REMOTE_IFACE,
        [
            (
                "CreateSession",
                "oosa{sv}",
                "ua{sv}",
                "ret = (dbus.UInt32(0), dbus.Dictionary({'session_handle': args[1]}, signature='sv'))",
            ),
            ("SelectDevices", "oosa{sv}", "ua{sv}", "ret = self.select_devices(args)"),
            ("Start", "oossa{sv}", "ua{sv}", "ret = self.start_session(args)"),
            (
                "NotifyKeyboardKeysym",
                "oa{sv}iu",
                "",
                "self.keysyms += [int(args[2]), int(args[3])]",
            ),
        ],
    )


# Binds the shortcuts the options carry, as Plasma 5.27 does (a portal that passes them on).
def create_shortcuts_session(mock, args):
    if mock.session_response != 0:
        return (dbus.UInt32(mock.session_response), dbus.Dictionary({}, signature="sv"))
    mock.sessions.append(args[1])
    shortcuts = dbus.Array(args[3].get("shortcuts", []), signature="(sa{sv})")
    if shortcuts:
        bind(mock, shortcuts)
    # Named with the keys they got, as Plasma 5.27 answers.
    return (
        dbus.UInt32(0),
        dbus.Dictionary({"session_handle": args[1], "shortcuts": shortcut_list(mock, mock.bound)},
                        signature="sv"),
    )


# The user's choice where the parameters name one, else the preferred trigger.
def bind(mock, shortcuts):
    mock.bound = [(str(i), str(mock.triggers.get(str(i), p.get("preferred_trigger", "")))) for i, p in shortcuts]


def bind_shortcuts(mock, args):
    bind(mock, args[2])
    results = {"shortcuts": shortcut_list(mock, mock.bound)} if mock.bind_lists else {}
    return (dbus.UInt32(mock.bind_response), dbus.Dictionary(results, signature="sv"))


def shortcut_list(mock, bound):
    def described(trigger):
        return mock.trigger_format % trigger if trigger else ""

    shortcuts = [
        (dbus.String(i), dbus.Dictionary({"description": dbus.String(""), "trigger_description": dbus.String(described(t))}, signature="sv"))
        for i, t in bound
    ]
    return dbus.Array(shortcuts, signature="(sa{sv})")


# Whether the portal handed back what an earlier Start let it keep (from a restore token).
def select_devices(mock, args):
    mock.restored.append("restore_data" in args[3])
    return (dbus.UInt32(0), dbus.Dictionary({}, signature="sv"))


# Granted: the keyboard, and data the portal keeps behind a restore token.
def start_session(mock, args):
    mock.starts += 1
    if mock.start_response != 0:
        return (dbus.UInt32(mock.start_response), dbus.Dictionary({}, signature="sv"))
    results = {
        "devices": dbus.UInt32(1),
        "persist_mode": dbus.UInt32(2),
        "restore_data": dbus.Struct(("horch-test", dbus.UInt32(1), dbus.String("keyboard", variant_level=1)), signature="suv"),
    }
    return (dbus.UInt32(0), dbus.Dictionary(results, signature="sv"))


@dbus.service.method(MOCK_IFACE, in_signature="", out_signature="ab")
def Restored(self):
    return dbus.Array(self.restored, signature="b")


@dbus.service.method(MOCK_IFACE, in_signature="s", out_signature="")
def Press(self, shortcut_id):
    for _ in range(2):
        self.EmitSignal(
            MAIN_IFACE,
            "Activated",
            "osta{sv}",
            [self.sessions[-1], shortcut_id, dbus.UInt64(int(time.time() * 1e6)), dbus.Dictionary({}, signature="sv")],
        )
        time.sleep(0.05)
    self.EmitSignal(
        MAIN_IFACE,
        "Deactivated",
        "osta{sv}",
        [self.sessions[-1], shortcut_id, dbus.UInt64(int(time.time() * 1e6)), dbus.Dictionary({}, signature="sv")],
    )


# The signal names only the shortcut that changed, as a desktop may.
@dbus.service.method(MOCK_IFACE, in_signature="ss", out_signature="")
def Change(self, shortcut_id, trigger):
    self.bound = [(i, trigger if i == shortcut_id else t) for i, t in self.bound]
    self.EmitSignal(MAIN_IFACE, "ShortcutsChanged", "oa(sa{sv})", [self.sessions[-1], shortcut_list(self, [(shortcut_id, trigger)])])


@dbus.service.method(MOCK_IFACE, in_signature="", out_signature="as")
def Bound(self):
    return [f"{i}={t}" for i, t in self.bound]


@dbus.service.method(MOCK_IFACE, in_signature="", out_signature="as")
def Sessions(self):
    return dbus.Array([str(session) for session in self.sessions], signature="s")


@dbus.service.method(MOCK_IFACE, in_signature="", out_signature="ai")
def Keysyms(self):
    return dbus.Array(self.keysyms, signature="i")


@dbus.service.method(MOCK_IFACE, in_signature="", out_signature="u")
def Starts(self):
    return dbus.UInt32(self.starts)
