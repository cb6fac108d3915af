# F5 on Wayland: Writer on its Wayland face and the real program on the same compositor, whose
# typing would need the desktop's consent to remote control. The desktop behind the real portal
# refuses that consent and counts each time it is asked.
#
# Environment: HORCH_PROGRAM, HORCH_OXT_STAGE; DISPLAY (the compositor's window),
# XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS from scripts/testenv.
import os
import shutil
import subprocess
import tempfile
import unittest

from office_rig import (PROGRAM, PROGRAM_PATH, Compositor, Horchwerk, Portal, Writer, call,
                        make_dictation, require, wait_for)

# The desktop's answer to the consent to remote control: declined.
DECLINED = 1


class WriterOnWaylandTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require("DISPLAY", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS", "HORCH_PROGRAM",
                "HORCH_OXT_STAGE")
        cls.home = tempfile.mkdtemp(prefix="horch-office-home-")
        cls.addClassCleanup(shutil.rmtree, cls.home, True)
        cls.dictation = make_dictation(cls.home)
        cls.compositor = Compositor()
        cls.addClassCleanup(cls.compositor.stop)
        cls.portal = Portal({"start_response": DECLINED})
        cls.addClassCleanup(cls.portal.stop)
        wayland = cls.compositor.environment()
        # Writer's GTK 3 face, on the compositor only: no way back to the X display.
        cls.writer = Writer(dict(wayland, SAL_USE_VCLPLUGIN="gtk3", GDK_BACKEND="wayland",
                                 DISPLAY=""))
        cls.addClassCleanup(cls.writer.close)
        cls.wayland = dict(wayland, QT_QPA_PLATFORM="wayland")

    def horchwerk_over_writer(self):
        """The program at second 83, started while a Writer document is open: its window comes
        up over Writer's and takes the keyboard, as the desktop gives it to a new window."""
        # One letter window for all cases, emptied for each: a window the office opens for a
        # client such as this one looks at the clipboard first, and on Debian 13 that look waits
        # for ever once another window has held the keyboard in between.
        self.assertTrue(wait_for(self.writer.active, 20), "Writer's window is not active")
        self.writer.write("")
        program = Horchwerk(self.home, self.dictation, environment=self.wayland)
        self.addCleanup(program.stop)
        self.assertTrue(wait_for(lambda: not self.writer.active(), 20),
                        "Horchwerk's window did not become the active one")
        # The desktop has bound the program's keys, among them F5.
        self.assertTrue(wait_for(lambda: any(key.startswith("reference=")
                                             for key in self.portal.backend("Bound")[0]), 20))
        program.seek(83)
        return program

    def consents_asked(self):
        return self.portal.backend("Starts")[0]

    def test_f5_inserts_through_writer_without_asking_for_remote_control(self):
        program = self.horchwerk_over_writer()
        asked = self.consents_asked()
        # The typist goes back to the letter.
        self.compositor.switch_window()
        self.assertTrue(wait_for(self.writer.active, 20), "Writer's window is not active")
        expected = ""
        for way, press in (
                ("the desktop's F5", lambda: self.portal.backend("Press", "reference")),
                ("--type-reference", lambda: subprocess.run(
                    [os.environ["HORCH_PROGRAM"], "--type-reference"], env=program.env,
                    check=True, timeout=30)),
                ("the bus action", lambda: call(PROGRAM, PROGRAM_PATH, PROGRAM,
                                                "TypeReference"))):
            with self.subTest(way=way):
                press()

                # AutoCorrect would have made «83» of typed keys.
                expected += "<<83>>"
                self.assertTrue(wait_for(lambda: self.writer.text() == expected, 10),
                                self.writer.text())
        self.assertEqual(self.consents_asked(), asked)
        self.assertEqual(self.portal.backend("Keysyms")[0], [])
        self.assertEqual(program.said(), "")

    def test_f5_elsewhere_asks_the_desktop_and_leaves_writer_alone(self):
        program = self.horchwerk_over_writer()
        asked = self.consents_asked()

        self.portal.backend("Press", "reference")

        self.assertTrue(wait_for(lambda: self.consents_asked() == asked + 1, 15))
        # The program says that the desktop refused; nothing reached the letter.
        self.assertTrue(wait_for(program.said, 10))
        self.assertEqual(self.writer.text(), "")
        self.assertEqual(self.portal.backend("Keysyms")[0], [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
