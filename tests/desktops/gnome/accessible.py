# The windows of the session as a screen reader sees them (AT-SPI): found by role and name,
# read, and clicked as a typist would click them. Import only once the session bus of the
# desktop is in DBUS_SESSION_BUS_ADDRESS: the accessibility bus is found through it.
import pyatspi

from gnome_session import wait_for


def applications():
    desktop = pyatspi.Registry.getDesktop(0)
    return [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]


def _walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        count = node.childCount
    except Exception:  # a window that went away meanwhile
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from _walk(child, depth + 1)


def find_all(role, name=None, application=None, showing=True):
    """Every accessible of `role` whose name is `name` (or starts with it, where it ends with
    "*"), in the applications whose name contains `application`."""
    found = []
    for app in applications():
        if application and application not in (app.name or ""):
            continue
        for node in _walk(app):
            try:
                if node.getRole() != role:
                    continue
                text = node.name or ""
                if name is not None and not (text.startswith(name[:-1]) if name.endswith("*")
                                             else text == name):
                    continue
                if showing and not node.getState().contains(pyatspi.STATE_SHOWING):
                    continue
            except Exception:
                continue
            found.append(node)
    return found


def find(role, name=None, application=None, timeout=20, showing=True):
    """The first of find_all(), waiting up to `timeout` seconds for it. GTK 4 marks no control
    in a dialog as showing: there `showing` is False."""
    found = wait_for(lambda: find_all(role, name, application, showing), timeout, 0.3)
    if not found:
        raise AssertionError("no %s named %r in %r" % (role, name, application))
    return found[0]


def clickable(node):
    try:
        return node.queryAction().nActions > 0
    except Exception:  # no action interface at all
        return False


def find_clickable(role, name, application, timeout=20, showing=True):
    """The first of find() that can be clicked: GNOME 48 names a row and the check box in it
    alike, and only the check box takes a click."""
    found = wait_for(lambda: [node for node in find_all(role, name, application, showing)
                              if clickable(node)], timeout, 0.3)
    if not found:
        raise AssertionError("no clickable %s named %r in %r" % (role, name, application))
    return found[0]


def click(node):
    """The accessible's own action, as a click or a menu choice does."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("click", "toggle", "Press", "press", "activate", "Activate"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise AssertionError("%r has no click action (%s)" % (node.name, names))


def description(node):
    return node.description or ""
