# The Writer extension in the real Writer, installed as the package installs it (a bundled
# extension folder), driven through its dispatch URLs by a UNO client, against the real program
# on the test bus and display; and the .oxt installed by hand with unopkg into a fresh profile.
#
# Environment: HORCH_PROGRAM (the program), HORCH_OXT (the built .oxt), HORCH_OXT_STAGE (the
# unpacked extension folder); DISPLAY and DBUS_SESSION_BUS_ADDRESS from scripts/testenv.
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import uno
import unohelper
from com.sun.star.connection import NoConnectException
from com.sun.star.frame import XDispatchResultListener
from com.sun.star.frame.DispatchResultState import FAILURE, SUCCESS
from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK
from com.sun.star.util import URL

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

PROGRAM = "de.quellmark.Horchwerk"
PROGRAM_PATH = "/de/quellmark/Horchwerk"
WRITER = "de.quellmark.Horchwerk.Writer"
WRITER_PATH = "/de/quellmark/Horchwerk/Writer"
LENGTH = 480  # seconds of the dictation fixture

# No tip of the day to take the focus; German as the document language, which brings
# AutoCorrect's replacement of "<<" and ">>" with guillemets.
PROFILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support",
                       "writer-profile.xcu")


def wait_for(check, timeout, step=0.2):
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value or time.monotonic() > end:
            return value
        time.sleep(step)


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


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True,
                          timeout=30).stdout.strip()


class Horchwerk:
    """The real program with the dictation open, a reference format and the file's offset."""

    def __init__(self, home, dictation, reference_format=0, offset=0):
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
        self.process = subprocess.Popen([os.environ["HORCH_PROGRAM"], dictation], env=env,
                                        stdout=subprocess.DEVNULL, start_new_session=True)
        if not wait_for(lambda: has_owner(PROGRAM) and program_property("File"), 60):
            self.stop()
            raise AssertionError("Horchwerk did not come up with the dictation")
        self.env = env

    def seek(self, second):
        call(PROGRAM, PROGRAM_PATH, PROGRAM, "SeekTo", GLib.Variant("(d)", (second,)))
        # The display shows the new second at the next tick.
        wait_for(lambda: abs(self.position() - second) < 0.2, 5)
        time.sleep(0.5)

    def position(self):
        return program_property("Position")

    def playing(self):
        return call(PROGRAM, "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties", "Get",
                    GLib.Variant("(ss)", ("org.mpris.MediaPlayer2.Player",
                                          "PlaybackStatus")))[0] == "Playing"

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
    """Writer on the test display with the extension where the package puts it."""

    def __init__(self):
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
            stdout=subprocess.DEVNULL, start_new_session=True)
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
        self.document = self.desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                                          ())
        self.frame = self.document.getCurrentController().getFrame()
        self.window = ""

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
        return wait_for(lambda: self.frame.getContainerWindow().isActive(), 10)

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


class WriterExtensionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for variable in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "HORCH_PROGRAM", "HORCH_OXT_STAGE"):
            if not os.environ.get(variable):
                raise AssertionError(variable + " is not set: run inside scripts/testenv")
        cls.home = tempfile.mkdtemp(prefix="horch-office-home-")
        cls.dictation = os.path.join(cls.home, "diktat.mp3")
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=8000", "-t", str(LENGTH), "-ac", "1",
                        "-b:a", "8k", cls.dictation], check=True, timeout=120)
        cls.writer = Writer()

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
