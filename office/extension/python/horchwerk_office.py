# Horchwerk in Writer: the protocol handler of the menu, toolbar and keys, and the bus service
# through which the running Horchwerk hands a reference to the active document.
import threading
import time

import unohelper
from com.sun.star.frame import (DispatchResultEvent, XDispatchProvider,
                                XNotifyingDispatch)
from com.sun.star.frame.DispatchResultState import FAILURE, SUCCESS
from com.sun.star.lang import XInitialization, XServiceInfo
from com.sun.star.task import XJob

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

PROTOCOL = "vnd.quellmark.horchwerk:"
HANDLER_NAME = "de.quellmark.horchwerk.ProtocolHandler"
JOB_NAME = "de.quellmark.horchwerk.Job"

PROGRAM_NAME = "de.quellmark.Horchwerk"
PROGRAM_PATH = "/de/quellmark/Horchwerk"
WRITER_NAME = "de.quellmark.Horchwerk.Writer"
WRITER_PATH = "/de/quellmark/Horchwerk/Writer"
WRITER_INTERFACE = """
<node>
  <interface name="de.quellmark.Horchwerk.Writer">
    <method name="InsertIfActive">
      <arg type="s" name="text" direction="in"/>
      <arg type="t" name="deadline" direction="in"/>
      <arg type="b" name="inserted" direction="out"/>
    </method>
  </interface>
</node>
"""
# A reference is short; anything longer did not come from Horchwerk.
LONGEST_INSERT = 64
CALL_TIMEOUT_MS = 3000
TEXT_DOCUMENT = "com.sun.star.text.TextDocument"

MESSAGES = {
    "not_running": "Horchwerk is not running.",
    "no_file": "No file is open in Horchwerk.",
    "no_reference": "No reference at the cursor or before it in this paragraph.",
    "past_end": "The reference lies past the end of the recording: Horchwerk stands at the end.",
    "no_text": "The cursor is not in text.",
    "failed": "Horchwerk did not answer: %s",
}


class ProgramUnavailable(Exception):
    """Horchwerk cannot do what was asked; the text says why, for the typist."""


def call_program(method, arguments=None, reply_type=None):
    """Calls the running Horchwerk and gives its answer as a tuple."""
    try:
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    except GLib.Error:
        raise ProgramUnavailable(MESSAGES["not_running"])
    try:
        reply = bus.call_sync(PROGRAM_NAME, PROGRAM_PATH, PROGRAM_NAME, method, arguments,
                              GLib.VariantType.new(reply_type) if reply_type else None,
                              Gio.DBusCallFlags.NO_AUTO_START, CALL_TIMEOUT_MS, None)
    except GLib.Error as error:
        remote = Gio.DBusError.get_remote_error(error) or ""
        if remote in ("org.freedesktop.DBus.Error.ServiceUnknown",
                      "org.freedesktop.DBus.Error.NameHasNoOwner"):
            raise ProgramUnavailable(MESSAGES["not_running"])
        if remote.endswith(".Error.NoFile"):
            raise ProgramUnavailable(MESSAGES["no_file"])
        raise ProgramUnavailable(MESSAGES["failed"] % error.message)
    return reply.unpack() if reply is not None else ()


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


def text_view(frame):
    """The view cursor of the text document shown in `frame`, or None."""
    controller = frame.getController() if frame else None
    model = controller.getModel() if controller else None
    if model is None or not model.supportsService(TEXT_DOCUMENT):
        return None
    return controller.getViewCursor()


def insert_at_cursor(frame, text, in_time=lambda: True):
    """Inserts `text` at the view cursor as one undo step, over a selection as typing does;
    gives False without inserting when `in_time()` says, just before, that it is too late."""
    cursor = text_view(frame)
    if cursor is None:
        raise ProgramUnavailable(MESSAGES["no_text"])
    model = frame.getController().getModel()
    undo = model.getUndoManager()
    undo.enterUndoContext("Horchwerk")
    try:
        text_of_cursor = cursor.getText()
        # Each call above may have waited for the office's own work; an empty context leaves
        # nothing to undo.
        if not in_time():
            return False
        text_of_cursor.insertString(cursor, text, True)
        cursor.collapseToEnd()
        return True
    finally:
        undo.leaveUndoContext()


def paragraph_at_cursor(frame):
    """The paragraph of the view cursor and the cursor's place in it, in UTF-16 units."""
    cursor = text_view(frame)
    if cursor is None:
        raise ProgramUnavailable(MESSAGES["no_text"])
    text = cursor.getText()
    before = text.createTextCursorByRange(cursor.getStart())
    before.gotoStartOfParagraph(True)
    whole = text.createTextCursorByRange(cursor.getStart())
    whole.gotoStartOfParagraph(False)
    whole.gotoEndOfParagraph(True)
    return whole.getString(), utf16_length(before.getString())


def jump_to_reference(frame):
    paragraph, place = paragraph_at_cursor(frame)
    found, _second, past_end = call_program(
        "JumpToReference", GLib.Variant("(si)", (paragraph, place)), "(bdb)")
    if not found:
        raise ProgramUnavailable(MESSAGES["no_reference"])
    return MESSAGES["past_end"] if past_end else ""


def insert_reference(frame):
    (reference,) = call_program("ReferenceText", None, "(s)")
    insert_at_cursor(frame, reference)
    return ""


def program_action(method):
    def act(_frame):
        call_program(method)
        return ""
    return act


COMMANDS = {
    "InsertReference": insert_reference,
    "JumpToReference": jump_to_reference,
    "PlayPause": program_action("Toggle"),
    "Rewind": program_action("Rewind"),
    "Forward": program_action("Forward"),
}


class StatusLine:
    """One message per frame in Writer's status bar, until the next command replaces it."""

    def __init__(self):
        self._shown = {}
        self._lock = threading.Lock()

    def show(self, frame, message):
        with self._lock:
            old = self._shown.pop(id(frame), None)
            if old is not None:
                old.end()
            if not message or frame is None:
                return
            indicator = frame.createStatusIndicator()
            if indicator is not None:
                indicator.start(message, 0)
                self._shown[id(frame)] = indicator


STATUS = StatusLine()


def run_command(frame, name):
    """Runs one command; gives (succeeded, message)."""
    try:
        message = COMMANDS[name](frame)
        STATUS.show(frame, message)
        return True, message
    except ProgramUnavailable as reason:
        STATUS.show(frame, str(reason))
        return False, str(reason)


class WriterBus(threading.Thread):
    """Owns the extension's bus name on a connection and main loop of its own, so it answers
    whatever the office's own event loop is busy with."""

    _started = None
    _guard = threading.Lock()

    @classmethod
    def start_once(cls, context):
        with cls._guard:
            if cls._started is None:
                cls._started = cls(context)
                cls._started.start()

    def __init__(self, context):
        super().__init__(name="Horchwerk bus", daemon=True)
        self._desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)

    def run(self):
        main = GLib.MainContext.new()
        main.push_thread_default()
        try:
            address = Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None)
            bus = Gio.DBusConnection.new_for_address_sync(
                address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
            node = Gio.DBusNodeInfo.new_for_xml(WRITER_INTERFACE)
            bus.register_object(WRITER_PATH, node.interfaces[0], self._called, None, None)
            # Without queueing: another office of the same user keeps the name it has.
            bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "RequestName",
                          GLib.Variant("(su)", (WRITER_NAME, 4)), None,
                          Gio.DBusCallFlags.NONE, -1, None)
        except GLib.Error:
            return  # no session bus: F5 types as it does without the extension
        GLib.MainLoop.new(main, False).run()

    def _active_writer_frame(self):
        frames = self._desktop.getFrames()
        for index in range(frames.getCount()):
            frame = frames.getByIndex(index)
            window = frame.getContainerWindow()
            if text_view(frame) is not None and window is not None and window.isActive():
                return frame
        return None

    def _called(self, _bus, _sender, _path, _interface, method, parameters, invocation):
        inserted = False
        if method == "InsertIfActive":
            # The deadline is the monotonic clock in nanoseconds, which Horchwerk reads too.
            # Past it, Horchwerk has given up and typed the text, or is about to: inserting
            # then would put the reference in twice.
            text, deadline = parameters.unpack()

            def in_time():
                return time.monotonic_ns() < deadline
            try:
                frame = self._active_writer_frame() if in_time() else None
                if frame is not None and len(text) <= LONGEST_INSERT:
                    inserted = insert_at_cursor(frame, text, in_time)
            except Exception:  # a closing document: Horchwerk types instead
                inserted = False
        invocation.return_value(GLib.Variant("(b)", (inserted,)))


class ProtocolHandler(unohelper.Base, XInitialization, XDispatchProvider, XNotifyingDispatch,
                      XServiceInfo):
    def __init__(self, context):
        self._context = context
        self._frame = None
        WriterBus.start_once(context)

    # XInitialization
    def initialize(self, arguments):
        if arguments:
            self._frame = arguments[0]

    # XDispatchProvider
    def queryDispatch(self, url, _target, _flags):
        if url.Protocol == PROTOCOL and url.Path in COMMANDS:
            return self
        return None

    def queryDispatches(self, requests):
        return tuple(self.queryDispatch(r.FeatureURL, r.FrameName, r.SearchFlags)
                     for r in requests)

    # XDispatch, XNotifyingDispatch
    def dispatch(self, url, _arguments):
        run_command(self._frame, url.Path)

    def dispatchWithNotification(self, url, _arguments, listener):
        succeeded, message = run_command(self._frame, url.Path)
        if listener is not None:
            event = DispatchResultEvent()
            event.Source = self
            event.State = SUCCESS if succeeded else FAILURE
            event.Result = message
            listener.dispatchFinished(event)

    def addStatusListener(self, _listener, _url):
        pass

    def removeStatusListener(self, _listener, _url):
        pass

    # XServiceInfo
    def getImplementationName(self):
        return HANDLER_NAME

    def supportsService(self, name):
        return name == "com.sun.star.frame.ProtocolHandler"

    def getSupportedServiceNames(self):
        return ("com.sun.star.frame.ProtocolHandler",)


class StartJob(unohelper.Base, XJob):
    """Starts the bus service when a document opens, before any command was used."""

    def __init__(self, context):
        self._context = context

    def execute(self, _arguments):
        WriterBus.start_once(self._context)
        return None


g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(ProtocolHandler, HANDLER_NAME,
                                         ("com.sun.star.frame.ProtocolHandler",))
g_ImplementationHelper.addImplementation(StartJob, JOB_NAME, ("com.sun.star.task.Job",))
