# What the running program shows of itself to the Python suites: its messages and whether it
# plays. The caller has chosen GLib's version (gi.require_version) before importing this.
from gi.repository import GLib

PROGRAM = "de.quellmark.Horchwerk"


def messages(path):
    """What a log file holds so far (the program's messages, one a line, or a text field's
    text); empty before it is written."""
    try:
        with open(path) as log:
            return log.read()
    except FileNotFoundError:
        return ""


def playing(call):
    """Whether the program plays, asked on the bus that `call(name, path, interface, method,
    arguments)` speaks on."""
    return call(PROGRAM, "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", ("org.mpris.MediaPlayer2.Player",
                                      "PlaybackStatus")))[0] == "Playing"
