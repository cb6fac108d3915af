# GNOME 43 itself, headless: the program on its Wayland display, its keys as GNOME's custom
# shortcuts added from the settings window, pressed through the compositor's own input path,
# and the reference typed through the RemoteDesktop portal into a text field, the portal's
# question answered as a typist clicks it. One session for all cases, which build on each
# other in their order.
#
# Environment: HORCH_PROGRAM; the test sound server (PULSE_SERVER) from scripts/testenv.
import os
import subprocess
import sys
import time
import unittest
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gnome_session import GnomeSession, wait_for  # noqa: E402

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
NO_KEY = "\u2014"
# The program's English texts: the session's language is C.
OFFER = "Add as GNOME shortcuts"
ADDED = "The four keys are added as GNOME shortcuts."
# The status panels, left to right, and the keys the four commands have at first.
PANELS = (("Verweis", "F5"), ("Rewind", "F2"), ("Stop", "F3"), ("Play", "F4"))
REWIND = 3  # seconds one rewind goes back at first


class GnomeDesktopTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.environ.get("HORCH_PROGRAM"):
            raise AssertionError("HORCH_PROGRAM is not set")
        cls.started = time.monotonic()
        cls.gnome = GnomeSession()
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
        print("GNOME suite: %.1f s" % (time.monotonic() - cls.started), file=sys.stderr)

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

    def settings_window(self):
        accessible.click(accessible.find(accessible.pyatspi.ROLE_MENU_ITEM, "Options", "horch"))
        return accessible.find(accessible.pyatspi.ROLE_PUSH_BUTTON, "ok", "horch")

    def test_1_panels_name_no_key_before_the_shortcuts_are_added(self):
        self.assertTrue(wait_for(lambda: len(self.panels()) == 4, 20), self.panels())
        for caption, (key, tip) in self.panels().items():
            with self.subTest(panel=caption):
                self.assertEqual(key, NO_KEY)
                self.assertTrue(tip, "the panel gives no reason")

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
        self.assertTrue(wait_for(lambda: {c: k for c, (k, _) in self.panels().items()} ==
                                 dict(PANELS), 10), self.panels())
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

    def test_4_a_held_key_acts_once(self):
        self.seek(60)
        # Held past the keyboard's repeat delay: the shortcut runs again with each repeat.
        self.gnome.keyboard.hold("F2", 0.8)
        time.sleep(1.0)
        self.assertAlmostEqual(self.property("Position"), 60 - REWIND, delta=0.5)

    def test_5_the_first_reference_after_allowing_typing_arrives_whole(self):
        typed = os.path.join(self.gnome.folder, "typed")
        self.gnome.spawn("text-field", [sys.executable, os.path.join(HERE, "text_field.py"), typed],
                         {"GDK_BACKEND": "wayland"})
        field = accessible.find(accessible.pyatspi.ROLE_FRAME, "Brief", "python3", 20)
        self.assertTrue(wait_for(lambda: field.getState().contains(accessible.pyatspi.STATE_ACTIVE),
                                 10), "the text field did not get the keyboard")
        self.seek(83)
        self.gnome.keyboard.tap("F5")
        # GNOME asks whether the program may control the keyboard; the typist allows it.
        dialog = "xdg-desktop-portal-gnome"
        accessible.click(accessible.find(accessible.pyatspi.ROLE_CHECK_BOX,
                                         "Allow remote interaction", dialog, 20, showing=False))
        share = accessible.find(accessible.pyatspi.ROLE_PUSH_BUTTON, "_Share*", dialog,
                                showing=False)
        self.assertTrue(wait_for(lambda: share.getState().contains(
            accessible.pyatspi.STATE_SENSITIVE), 5), "Share stays disabled")
        accessible.click(share)
        self.assertTrue(wait_for(lambda: self.text(typed) == "<<83>>", 10), self.text(typed))
        # And the next one as well.
        self.seek(84)
        self.gnome.keyboard.tap("F5")
        self.assertTrue(wait_for(lambda: self.text(typed) == "<<83>><<84>>", 10),
                        self.text(typed))

    @staticmethod
    def text(path):
        return program_view.messages(path)


if __name__ == "__main__":
    unittest.main(verbosity=2)
