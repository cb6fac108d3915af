# The Writer extension in the real Writer, installed as the package installs it (a bundled
# extension folder), driven through its dispatch URLs by a UNO client, against the real program
# on the test bus and display; and the .oxt installed by hand with unopkg into a fresh profile.
#
# Environment: HORCH_PROGRAM (the program), HORCH_OXT (the built .oxt), HORCH_OXT_STAGE (the
# unpacked extension folder); DISPLAY and DBUS_SESSION_BUS_ADDRESS from scripts/testenv.
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import uno  # noqa: F401  (makes the com.sun.star modules importable)
from com.sun.star.frame.DispatchResultState import FAILURE, SUCCESS

from office_rig import (LENGTH, PROGRAM, WRITER, Horchwerk, Writer, has_owner, insert_if_active,
                        make_dictation, require, wait_for, xdotool)


class WriterExtensionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "HORCH_PROGRAM", "HORCH_OXT_STAGE")
        cls.home = tempfile.mkdtemp(prefix="horch-office-home-")
        cls.dictation = make_dictation(cls.home)
        # Writer's own X11 face: this suite drives Writer over UNO from another process, and
        # where such a call moves the cursor, GTK's face asks the clipboard from the calling
        # thread while its main thread waits for the same GLib context: both wait for ever (seen
        # in one run of many). The extension does the same work in either face.
        cls.writer = Writer({"SAL_USE_VCLPLUGIN": "gen"})

    @classmethod
    def tearDownClass(cls):
        cls.writer.close()
        shutil.rmtree(cls.home, ignore_errors=True)

    def horchwerk(self, reference_format=0, offset=0):
        program = Horchwerk(self.home, self.dictation, reference_format, offset)
        self.addCleanup(program.stop)
        return program

    def test_insert_reference_in_each_format_over_a_selection_as_one_undo_step(self):
        for reference_format, offset, expected in ((0, 0, "<<83>>"), (1, 0, "<<01:23>>"),
                                                   (1, 3600, "<<61:23>>"),
                                                   (2, 3600, "[01:01:23]"),
                                                   (3, 0, "(00:01:23)")):
            with self.subTest(format=reference_format, offset=offset):
                program = self.horchwerk(reference_format, offset)
                program.seek(83)
                self.writer.write("Er sagte XX dazu")
                self.writer.place(0, 9, select=2)

                self.assertEqual(self.writer.dispatch("InsertReference"), (SUCCESS, ""))

                self.assertEqual(self.writer.text(), "Er sagte %s dazu" % expected)
                self.writer.document.getUndoManager().undo()
                self.assertEqual(self.writer.text(), "Er sagte XX dazu")
                program.stop()

    def test_jump_to_reference_in_every_format_with_the_offset(self):
        program = self.horchwerk(0, 100)
        for written in ("<<183>>", "<<03:03>>", "[00:03:03]", "(00:03:03)", "\u00ab183\u00bb"):
            for name, column in (("inside", 8), ("just after", 5 + len(written))):
                with self.subTest(reference=written, cursor=name):
                    program.seek(10)
                    self.writer.write("Text %s weiter" % written, "Der nächste Absatz")
                    self.writer.place(0, column)

                    self.assertEqual(self.writer.dispatch("JumpToReference"), (SUCCESS, ""))

                    self.assertTrue(wait_for(lambda: abs(program.position() - 83) <= 0.5, 5),
                                    program.position())
            with self.subTest(reference=written, cursor="a paragraph after"):
                program.seek(10)
                self.writer.place(1, 3)

                state, message = self.writer.dispatch("JumpToReference")

                self.assertEqual(state, FAILURE)
                self.assertIn("No reference", message)
                time.sleep(0.5)
                self.assertLess(abs(program.position() - 10), 0.5)

    def test_jump_reads_what_only_looks_like_a_reference_as_none_and_stops_at_the_end(self):
        program = self.horchwerk(2, 100)
        for paragraph, expected in (("a <<>> b", None), ("a [99:99:99] b", None),
                                    # Smaller than the offset: taken as written.
                                    ("a [00:00:50] b", 50),
                                    ("junk <<x>> then <<150>> here", 50),
                                    ("a <<99999>> b", LENGTH)):
            with self.subTest(paragraph=paragraph):
                program.seek(10)
                self.writer.write(paragraph)
                self.writer.place(0, len(paragraph))

                state, message = self.writer.dispatch("JumpToReference")

                if expected is None:
                    self.assertEqual(state, FAILURE)
                    self.assertIn("No reference", message)
                    expected = 10
                elif expected == LENGTH:
                    self.assertEqual(state, SUCCESS)
                    self.assertIn("past the end", message)
                else:
                    self.assertEqual((state, message), (SUCCESS, ""))
                self.assertTrue(wait_for(lambda: abs(program.position() - expected) <= 0.5, 5),
                                program.position())

    def test_play_pause_rewind_and_forward(self):
        program = self.horchwerk()
        program.seek(60)
        self.assertEqual(self.writer.dispatch("Forward"), (SUCCESS, ""))
        self.assertTrue(wait_for(lambda: abs(program.position() - 65) <= 0.5, 5))
        self.assertEqual(self.writer.dispatch("Rewind"), (SUCCESS, ""))
        self.assertTrue(wait_for(lambda: abs(program.position() - 62) <= 0.5, 5))
        self.assertEqual(self.writer.dispatch("PlayPause"), (SUCCESS, ""))
        self.assertTrue(wait_for(program.playing, 5))
        self.assertEqual(self.writer.dispatch("PlayPause"), (SUCCESS, ""))
        self.assertTrue(wait_for(lambda: not program.playing(), 5))

    def test_without_horchwerk_each_command_says_so_and_nothing_changes(self):
        self.assertFalse(has_owner(PROGRAM))
        self.writer.write("Text <<83>> weiter")
        self.writer.document.setModified(False)
        self.writer.place(0, 8)
        for command in ("InsertReference", "JumpToReference", "PlayPause", "Rewind", "Forward"):
            with self.subTest(command=command):
                state, message = self.writer.dispatch(command)

                self.assertEqual(state, FAILURE)
                self.assertIn("not running", message)
                self.assertEqual(self.writer.text(), "Text <<83>> weiter")
                self.assertFalse(self.writer.document.isModified())

    def test_f5_inserts_through_writer_while_its_window_is_active(self):
        program = self.horchwerk()
        program.seek(83)
        for layout in ("de", "us", "fr"):
            with self.subTest(layout=layout):
                subprocess.run(["setxkbmap", layout], check=True, timeout=30)
                self.writer.write("")
                self.assertTrue(self.writer.focus(), "Writer did not get the focus")

                xdotool("key", "F5")
                self.assertTrue(wait_for(lambda: self.writer.text() == "<<83>>", 10),
                                self.writer.text())
                # The command line and the bus action take the same way.
                subprocess.run([os.environ["HORCH_PROGRAM"], "--type-reference"],
                               env=program.env, check=True, timeout=30)
                self.assertTrue(wait_for(lambda: self.writer.text() == "<<83>><<83>>", 10),
                                self.writer.text())
        subprocess.run(["setxkbmap", "us"], check=True, timeout=30)

    def test_the_extension_declines_while_no_writer_window_is_active(self):
        self.writer.write("")
        self.assertTrue(wait_for(lambda: has_owner(WRITER), 30))
        # Another window of the display takes the focus.
        other = subprocess.Popen(["xmessage", "-name", "horch-other", "other"],
                                 start_new_session=True)
        self.addCleanup(other.wait)
        self.addCleanup(other.terminate)
        window = wait_for(lambda: xdotool("search", "--sync", "--name", "horch-other"), 20)
        xdotool("windowfocus", "--sync", window.split("\n")[-1])
        self.assertTrue(wait_for(lambda: not self.writer.frame.getContainerWindow().isActive(), 10))

        (inserted,) = insert_if_active("<<1>>", 10)

        self.assertFalse(inserted)
        self.assertEqual(self.writer.text(), "")

    def test_the_extension_declines_a_request_whose_deadline_has_passed(self):
        # Horchwerk has given up waiting and typed the reference itself: a late insertion would
        # put it in twice.
        self.writer.write("")
        self.assertTrue(wait_for(lambda: has_owner(WRITER), 30))
        self.assertTrue(self.writer.focus(), "Writer did not get the focus")
        for seconds, expected in ((-0.001, ""), (10, "<<2>>")):
            with self.subTest(deadline_in=seconds):
                (inserted,) = insert_if_active("<<2>>", seconds)

                self.assertEqual(inserted, bool(expected))
                self.assertEqual(self.writer.text(), expected)


class OxtTest(unittest.TestCase):
    def test_unopkg_adds_the_oxt_to_a_fresh_profile(self):
        folder = tempfile.mkdtemp(prefix="horch-unopkg-")
        self.addCleanup(shutil.rmtree, folder, True)
        oxt = os.path.join(folder, "horchwerk.oxt")
        shutil.copy(os.environ["HORCH_OXT"], oxt)
        command = []
        if os.getuid() == 0:
            # unopkg refuses a user installation to root.
            os.chmod(folder, 0o777)
            os.chmod(oxt, 0o644)
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                       "env", "HOME=" + folder]
        profile = "-env:UserInstallation=file://" + os.path.join(folder, "profile")

        added = subprocess.run(command + ["unopkg", "add", profile, oxt], capture_output=True,
                               text=True, timeout=300)
        listed = subprocess.run(command + ["unopkg", "list", profile], capture_output=True,
                                text=True, timeout=300)

        self.assertEqual(added.returncode, 0, added.stderr)
        self.assertIn("Identifier: de.quellmark.horchwerk", listed.stdout)
        self.assertNotIn("is registered: no", listed.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
