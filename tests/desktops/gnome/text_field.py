# A one-line text field on the desktop's Wayland display, as the word processor would stand in
# for it: each change of its text is written to the file given, whole.
# Usage: text_field.py LOG
import os
import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import Gio, Gtk  # noqa: E402

LOG = sys.argv[1]


def write(entry):
    with open(LOG + ".new", "w") as log:
        log.write(entry.get_text())
    # Never half a text for the reader.
    os.replace(LOG + ".new", LOG)


def activate(application):
    window = Gtk.ApplicationWindow(application=application, title="Brief")
    window.set_default_size(400, 80)
    entry = Gtk.Entry()
    entry.connect("changed", write)
    window.set_child(entry)
    window.present()
    entry.grab_focus()


# Each run its own window, also while an earlier one is still going away.
application = Gtk.Application(application_id="de.quellmark.HorchwerkTestField",
                              flags=Gio.ApplicationFlags.NON_UNIQUE)
application.connect("activate", activate)
application.run([])
