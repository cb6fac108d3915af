# GNOME itself, headless: the program on its Wayland display, its keys pressed through the
# compositor's own input path, and the reference typed through the RemoteDesktop portal into a
# text field, the desktop's questions answered as a typist clicks them. GNOME 43 gives programs
# no system-wide keys, so there the keys are GNOME's custom shortcuts added from the settings
# window; GNOME 48 gives them through its GlobalShortcuts portal, after asking the typist. One
# session for all cases of the installed GNOME, which build on each other in their order.
#
# Environment: HORCH_PROGRAM; the test sound server (PULSE_SERVER) from scripts/testenv.
import os
import signal
import subprocess
import sys
import time
import unittest
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gnome_session import GnomeSession, shell_version, wait_for  # noqa: E402

import gi  # noqa: E402

gi.require_version("Gio", "2.0")
from gi.repository import GLib  # noqa: E402

import program_view  # noqa: E402  (beside waiting.py, on the path gnome_session gives)

PROGRAM = "de.quellmark.Horchwerk"
PROGRAM_PATH = "/de/quellmark/Horchwerk"
PORTAL = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
# pyatspi calls the accessibility library's older names.
warnings.filterwarnings("ignore", category=DeprecationWarning)
HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGED_ENTRY = os.path.join(HERE, os.pardir, os.pardir, os.pardir, "packaging",
                              PROGRAM + ".desktop")
NO_KEY = "\u2014"
# The program's English texts: the session's language is C.
OFFER = "Add as GNOME shortcuts"
ADDED = "The four keys are added as GNOME shortcuts."
# The status panels, left to right, and the keys the four commands have at first.
PANELS = (("Verweis", "F5"), ("Rewind", "F2"), ("Stop", "F3"), ("Play", "F4"))
REWIND = 3  # seconds one rewind goes back at first
# The portal's dialog windows.
PORTAL_DIALOGS = "xdg-desktop-portal-gnome"
SHORTCUT_DIALOG = "global-shortcuts"


class GnomeSuite:
    """The session, the program in it and what both cases share; `applications` are the
    desktop entries installed before the session starts."""

    applications = {}

    @classmethod
    def setUpClass(cls):
        if not os.environ.get("HORCH_PROGRAM"):
            raise AssertionError("HORCH_PROGRAM is not set")
        cls.started = time.monotonic()
        cls.gnome = GnomeSession(cls.applications)
        cls.addClassCleanup(cls.gnome.stop)
        # The accessibility bus is found through the desktop's session bus.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = cls.gnome.env["DBUS_SESSION_BUS_ADDRESS"]
        global accessible
        import accessible
        home = cls.gnome.env["HOME"]
        cls.dictation = os.path.join(home, "diktat.mp3")
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=8000", "-t", "120", "-ac", "1", "-b:a",
                        "8k", cls.dictation], check=True, timeout=60)
        cls.messages = os.path.join(home, "messages")
        cls.start_program()

    @classmethod
    def start_program(cls):
        env = {"QT_QPA_PLATFORM": "wayland", "HORCH_MESSAGE_LOG": cls.messages,
               "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        for name in ("PULSE_SERVER", "PULSE_COOKIE", "HORCH_AUDIO"):
            if os.environ.get(name):
                env[name] = os.environ[name]
        cls.program = cls.gnome.spawn("horch", [os.environ["HORCH_PROGRAM"], cls.dictation], env)
        if not wait_for(lambda: cls.gnome.has_owner(PROGRAM) and cls.property("File"), 60):
            raise AssertionError("the program did not come up:\n" + cls.gnome.log("horch"))
        cls.window = accessible.find(accessible.pyatspi.ROLE_FRAME, None, "horch", 30)

    @classmethod
    def tearDownClass(cls):
        print("GNOME %d suite: %.1f s" % (shell_version(), time.monotonic() - cls.started),
              file=sys.stderr)

    @classmethod
    def property(cls, name):
        return cls.gnome.call(PROGRAM, PROGRAM_PATH, "org.freedesktop.DBus.Properties", "Get",
                              GLib.Variant("(ss)", (PROGRAM, name)))[0]

    def seek(self, second):
        self.gnome.call(PROGRAM, PROGRAM_PATH, PROGRAM, "SeekTo", GLib.Variant("(d)", (second,)))
        self.assertTrue(wait_for(lambda: abs(self.property("Position") - second) < 0.2, 5))

    def playing(self):
        return program_view.playing(self.gnome.call)

    def said(self):
        return program_view.messages(self.messages)

    def panels(self):
        """Each status panel's caption and key, as a screen reader reads them, and its tip."""
        shown = {}
        for label in accessible.find_all(accessible.pyatspi.ROLE_LABEL, None, "horch"):
            words = (label.name or "").split()
            for caption, _ in PANELS:
                if words and words[0] == caption:
                    shown[caption] = (words[-1], accessible.description(label))
        return shown

    def panel_keys(self):
        return {caption: key for caption, (key, _) in self.panels().items()}

    def assert_no_key_shown(self):
        self.assertTrue(wait_for(lambda: len(self.panels()) == 4, 20), self.panels())
        for caption, (key, tip) in self.panels().items():
            with self.subTest(panel=caption):
                self.assertEqual(key, NO_KEY)
                self.assertTrue(tip, "the panel gives no reason")

    def settings_window(self):
        accessible.click(accessible.find(accessible.pyatspi.ROLE_MENU_ITEM, "Options", "horch"))
        return accessible.find(accessible.pyatspi.ROLE_PUSH_BUTTON, "ok", "horch")

    def assert_keys_act(self):
        keyboard = self.gnome.keyboard
        self.seek(20)
        keyboard.tap("F4")
        self.assertTrue(wait_for(self.playing, 5), "F4 did not play")
        keyboard.tap("F3")
        self.assertTrue(wait_for(lambda: not self.playing(), 5), "F3 did not stop")
        self.seek(40)
        keyboard.tap("F2")
        self.assertTrue(wait_for(lambda: abs(self.property("Position") - (40 - REWIND)) < 0.5,
                                 5), self.property("Position"))

    def assert_held_key_acts_once(self):
        self.seek(60)
        # Held past the keyboard's repeat delay: the desktop sends the key again with each
        # repeat.
        self.gnome.keyboard.hold("F2", 0.8)
        time.sleep(1.0)
        self.assertAlmostEqual(self.property("Position"), 60 - REWIND, delta=0.5)

    field = None

    def text_field(self):
        """A new text field with the keyboard (an earlier one closed), and the file its text
        is written to."""
        if self.field:
            self.field.terminate()
            self.field.wait(10)
        typed = os.path.join(self.gnome.folder, "typed-%d" % time.monotonic_ns())
        self.__class__.field = self.gnome.spawn(
            "text-field", [sys.executable, os.path.join(HERE, "text_field.py"), typed],
            {"GDK_BACKEND": "wayland"})
        field = accessible.find(accessible.pyatspi.ROLE_FRAME, "Brief", "python3", 20)
        self.assertTrue(wait_for(lambda: field.getState().contains(accessible.pyatspi.STATE_ACTIVE),
                                 10), "the text field did not get the keyboard")
        return typed

    def allow_typing(self, interaction, remember=None):
        """GNOME asks whether the program may control the keyboard; the typist allows it (and
        leaves it to be remembered, where the question offers that: it is ticked at first)."""
        accessible.click(accessible.find_clickable(accessible.pyatspi.ROLE_CHECK_BOX, interaction,
                                                   PORTAL_DIALOGS, 20, showing=False))
        if remember:
            box = accessible.find(accessible.pyatspi.ROLE_CHECK_BOX, remember, PORTAL_DIALOGS,
                                  showing=False)
            self.assertTrue(box.getState().contains(accessible.pyatspi.STATE_CHECKED))
        share = accessible.find(accessible.pyatspi.ROLE_PUSH_BUTTON, "_Share*", PORTAL_DIALOGS,
                                showing=False) if shell_version() < 48 else accessible.find(
            accessible.pyatspi.ROLE_PUSH_BUTTON, "Share", PORTAL_DIALOGS)
        self.assertTrue(wait_for(lambda: share.getState().contains(
            accessible.pyatspi.STATE_SENSITIVE), 5), "Share stays disabled")
        accessible.click(share)

    def assert_references_typed(self, typed, seconds, before=""):
        """F5 at each of `seconds` types that reference, whole, after what was typed before."""
        expected = before
        for second in seconds:
            self.seek(second)
            self.gnome.keyboard.tap("F5")
            expected += "<<%d>>" % second
            self.assertTrue(wait_for(lambda: self.text(typed) == expected, 10), self.text(typed))

    @staticmethod
    def text(path):
        return program_view.messages(path)


class Gnome43Test(GnomeSuite, unittest.TestCase):
    """GNOME 43: no system-wide keys for programs; the offer adds GNOME's own shortcuts."""

    def test_1_panels_name_no_key_before_the_shortcuts_are_added(self):
        self.assert_no_key_shown()

    def test_2_the_offer_is_shown_whichever_portals_are_installed(self):
        """With the KDE portal also installed, the portal frontend falls back to it for the
        keys, which it advertises but cannot give on GNOME: the offer is shown all the same."""
        kde = os.path.exists("/usr/share/xdg-desktop-portal/portals/kde.portal")
        version = self.gnome.call(PORTAL, PORTAL_PATH, "org.freedesktop.DBus.Properties", "Get",
                                  GLib.Variant("(ss)", ("org.freedesktop.portal.GlobalShortcuts",
                                                        "version")), 10000) if kde else None
        if kde:
            self.assertGreaterEqual(version[0], 1, "the KDE portal gives no keys here")
        ok = self.settings_window()
        accessible.find(accessible.pyatspi.ROLE_PUSH_BUTTON, OFFER, "horch")
        accessible.click(ok)

    def test_3_the_offer_adds_the_shortcuts_and_the_keys_act(self):
        ok = self.settings_window()
        accessible.click(accessible.find(accessible.pyatspi.ROLE_PUSH_BUTTON, OFFER, "horch"))
        self.assertTrue(wait_for(lambda: ADDED in self.said(), 10), self.said())
        accessible.click(ok)
        listed = self.gnome.gsettings("get", "org.gnome.settings-daemon.plugins.media-keys",
                                      "custom-keybindings")
        self.assertIn("horchwerk-", listed)
        # The panels name the keys GNOME now has.
        self.assertTrue(wait_for(lambda: self.panel_keys() == dict(PANELS), 10), self.panels())
        self.assert_keys_act()

    def test_4_a_held_key_acts_once(self):
        self.assert_held_key_acts_once()

    def test_5_the_first_reference_after_allowing_typing_arrives_whole(self):
        typed = self.text_field()
        self.seek(83)
        self.gnome.keyboard.tap("F5")
        # GNOME 43 has no "remember": it asks at each start of the program.
        self.allow_typing("Allow remote interaction")
        self.assertTrue(wait_for(lambda: self.text(typed) == "<<83>>", 10), self.text(typed))
        self.assert_references_typed(typed, [84], "<<83>>")


class Gnome48Test(GnomeSuite, unittest.TestCase):
    """GNOME 48: the program installed (its desktop entry, which GNOME's portal knows programs
    by), its keys through the GlobalShortcuts portal, which asks the typist once."""

    applications = {PROGRAM + ".desktop": open(PACKAGED_ENTRY).read()
                    .replace("Exec=horch", "Exec=" + os.environ.get("HORCH_PROGRAM", "horch"))
                    .replace("TryExec=horch", "TryExec=" + os.environ.get("HORCH_PROGRAM",
                                                                          "horch"))}

    def test_1_while_gnome_asks_for_the_keys_the_panels_name_none(self):
        """GNOME lists the four keys the program asks for; until the typist adds them, none of
        them acts, and the panels say so."""
        add = accessible.find(accessible.pyatspi.ROLE_PUSH_BUTTON, "Add", SHORTCUT_DIALOG, 30)
        for caption, key in PANELS:
            with self.subTest(shortcut=caption):
                accessible.find(accessible.pyatspi.ROLE_LIST_ITEM, caption, SHORTCUT_DIALOG)
                accessible.find(accessible.pyatspi.ROLE_LABEL, key, SHORTCUT_DIALOG)
        self.assert_no_key_shown()
        accessible.click(add)

    def test_2_the_added_keys_are_named_and_act(self):
        self.assertTrue(wait_for(lambda: self.panel_keys() == dict(PANELS), 10), self.panels())
        for caption, (_, tip) in self.panels().items():
            with self.subTest(panel=caption):
                self.assertEqual(tip, "")
        # With the keys given, the offer of GNOME's own shortcuts is not made.
        ok = self.settings_window()
        self.assertFalse(accessible.find_all(accessible.pyatspi.ROLE_PUSH_BUTTON, OFFER, "horch"))
        accessible.click(ok)
        self.assert_keys_act()

    def test_3_a_held_key_acts_once(self):
        self.assert_held_key_acts_once()

    def test_4_the_first_reference_after_allowing_typing_arrives_whole(self):
        typed = self.text_field()
        self.seek(83)
        self.gnome.keyboard.tap("F5")
        self.allow_typing("Allow Remote Interaction", "_Remember This Selection")
        self.assertTrue(wait_for(lambda: self.text(typed) == "<<83>>", 10), self.text(typed))
        self.assert_references_typed(typed, [84], "<<83>>")

    def test_5_the_next_start_asks_nothing(self):
        """GNOME remembers the keys it added and the typist's yes to typing, and the program
        kept the yes at once: after an end without closing (a crash, a power cut) the next
        start has the keys at once and types the first reference without asking."""
        self.program.send_signal(signal.SIGKILL)
        self.program.wait(20)
        self.start_program()
        self.assertTrue(wait_for(lambda: self.panel_keys() == dict(PANELS), 10), self.panels())
        self.assertFalse(accessible.find_all(accessible.pyatspi.ROLE_PUSH_BUTTON, "Add",
                                             SHORTCUT_DIALOG))
        self.assert_references_typed(self.text_field(), [90])


def the_installed_gnome():
    return {43: Gnome43Test, 48: Gnome48Test}[shell_version()]


if __name__ == "__main__":
    unittest.main(defaultTest=the_installed_gnome().__name__, verbosity=2)
