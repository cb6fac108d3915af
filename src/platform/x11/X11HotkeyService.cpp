// Grabs each key with every combination of the lock modifiers, since the server matches the
// modifier state exactly and a typist's NumLock or CapsLock must not switch the keys off.
#include "X11HotkeyService.h"

#include "X11ErrorTrap.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Auto-repeat where the server cannot leave out the releases: a release and a press of the same
// key at the same instant.
bool releaseStartsRepeat(Display* display, const XKeyEvent& release) {
    if (XEventsQueued(display, QueuedAfterReading) == 0)
        return false;
    XEvent next;
    XPeekEvent(display, &next);
    return next.type == KeyPress && next.xkey.keycode == release.keycode &&
           next.xkey.time == release.time;
}

} // namespace

X11HotkeyService::X11HotkeyService(const QByteArray& displayName, bool waylandSession,
                                   QObject* parent)
    : HotkeyService(parent) {
    if (waylandSession)
        return;
    display_ = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display_)
        return;
    // The server then sends no release between the presses of a held key.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display_, True, &supported);
    notifier_ = new QSocketNotifier(ConnectionNumber(display_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11HotkeyService::readEvents);
}

X11HotkeyService::~X11HotkeyService() {
    if (!display_)
        return;
    delete notifier_;
    XCloseDisplay(display_); // ends our grabs with the connection
}

bool X11HotkeyService::isWaylandSession() {
    return QGuiApplication::platformName() == QLatin1String("wayland") ||
           qgetenv("XDG_SESSION_TYPE") == "wayland" ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void X11HotkeyService::bind(const std::vector<HotkeyRequest>& requests) {
    // All earlier keys go first: a key moved from one command to another is still bound to the
    // first while the second asks for it.
    withdrawAll();
    Triggers triggers;
    if (display_)
        for (const HotkeyRequest& request : requests)
            if (const auto keycode = freeKeycode(request.preferredKey)) {
                keycodes_[request.identifier] = *keycode;
                triggers[request.identifier] = request.preferredKey;
            }
    emit bound(triggers);
}

std::optional<unsigned> X11HotkeyService::freeKeycode(const QString& keyName) {
    if (keyName.isEmpty())
        return std::nullopt;
    const KeySym keysym = XStringToKeysym(keyName.toLatin1().constData());
    if (keysym == NoSymbol)
        return std::nullopt;
    const unsigned keycode = XKeysymToKeycode(display_, keysym);
    if (keycode == 0)
        return std::nullopt;
    for (const auto& [other, taken] : keycodes_)
        if (taken == keycode)
            return std::nullopt;
    if (!grab(keycode))
        return std::nullopt;
    return keycode;
}

void X11HotkeyService::withdrawAll() {
    for (const auto& [identifier, keycode] : keycodes_)
        ungrab(keycode);
    keycodes_.clear();
    held_.clear();
}

bool X11HotkeyService::grab(unsigned keycode) {
    const Window root = DefaultRootWindow(display_);
    unsigned numLock = XkbKeysymToModifiers(display_, XK_Num_Lock);
    if (numLock == 0)
        numLock = Mod2Mask;
    X11ErrorTrap trap(display_);
    for (const unsigned locks : {0u, unsigned(LockMask), numLock, LockMask | numLock})
        XGrabKey(display_, int(keycode), locks, root, False, GrabModeAsync, GrabModeAsync);
    const bool heldElsewhere = trap.sync() != 0; // BadAccess: another program grabbed it first
    if (heldElsewhere)
        ungrab(keycode); // the combinations we did get would only swallow the key
    // The round trip may have queued events that the socket will not announce again.
    QTimer::singleShot(0, this, &X11HotkeyService::readEvents);
    return !heldElsewhere;
}

void X11HotkeyService::ungrab(unsigned keycode) {
    XUngrabKey(display_, int(keycode), AnyModifier, DefaultRootWindow(display_));
    XFlush(display_);
}

void X11HotkeyService::readEvents() {
    if (!display_)
        return;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        const unsigned keycode = event.xkey.keycode;
        if (event.type == KeyRelease) {
            if (!releaseStartsRepeat(display_, event.xkey))
                held_.erase(keycode);
            continue;
        }
        if (event.type != KeyPress || !held_.insert(keycode).second)
            continue;
        for (const auto& [identifier, bound] : keycodes_)
            if (bound == keycode) {
                emit pressed(identifier);
                break;
            }
    }
}
