// Grabs each key with and without Shift, in every combination of the lock modifiers: the server
// matches the modifier state exactly, and neither a typist's NumLock or CapsLock nor a Shift
// still down from the last capital may switch the keys off. Other modifiers stay the desktop's.
#include "X11HotkeyService.h"

#include "X11ErrorTrap.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <utility>

X11HotkeyService::X11HotkeyService(const QByteArray& displayName, bool waylandSession,
                                   QObject* parent)
    : HotkeyService(parent), displayName_(displayName), waylandSession_(waylandSession) {}

void X11HotkeyService::connectDisplay() {
    if (waylandSession_ || std::exchange(connected_, true))
        return;
    display_ = XOpenDisplay(displayName_.isEmpty() ? nullptr : displayName_.constData());
    if (!display_)
        return;
    notifier_ = new QSocketNotifier(ConnectionNumber(display_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11HotkeyService::readEvents);
}

X11HotkeyService::~X11HotkeyService() {
    if (!display_)
        return;
    delete notifier_;
    withdrawAll(); // gives the keys their auto-repeat back
    XCloseDisplay(display_);
}

bool X11HotkeyService::isWaylandSession() {
    return QGuiApplication::platformName() == QLatin1String("wayland") ||
           qgetenv("XDG_SESSION_TYPE") == "wayland" ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void X11HotkeyService::bind(const std::vector<HotkeyRequest>& requests) {
    connectDisplay();
    // All earlier keys go first: a key moved from one command to another is still bound to the
    // first while the second asks for it.
    withdrawAll();
    heldElsewhere_.clear();
    Triggers triggers;
    if (display_)
        for (const HotkeyRequest& request : requests)
            switch (take(request.identifier, request.preferredKey)) {
            case Grab::Got:
                triggers[request.identifier] = request.preferredKey;
                break;
            case Grab::HeldElsewhere:
                heldElsewhere_.insert(request.identifier);
                break;
            case Grab::NoSuchKey:
                break;
            }
    // The round trips may have queued events that the socket will not announce again.
    if (display_)
        QTimer::singleShot(0, this, &X11HotkeyService::readEvents);
    emit bound(triggers);
}

X11HotkeyService::Grab X11HotkeyService::take(int identifier, const QString& keyName) {
    if (keyName.isEmpty())
        return Grab::NoSuchKey;
    const KeySym keysym = XStringToKeysym(keyName.toLatin1().constData());
    if (keysym == NoSymbol)
        return Grab::NoSuchKey;
    const unsigned keycode = XKeysymToKeycode(display_, keysym);
    if (keycode == 0)
        return Grab::NoSuchKey;
    for (const auto& [other, taken] : keycodes_)
        if (taken == keycode)
            return Grab::NoSuchKey; // an earlier command of ours has it
    if (!grab(keycode))
        return Grab::HeldElsewhere;
    keycodes_[identifier] = keycode;
    return Grab::Got;
}

// The key counts as ours when the plain key is: a combination that another program holds
// (NumLock+F4, say) costs only that combination, not the key.
bool X11HotkeyService::grab(unsigned keycode) {
    const Window root = DefaultRootWindow(display_);
    unsigned numLock = XkbKeysymToModifiers(display_, XK_Num_Lock);
    if (numLock == 0)
        numLock = Mod2Mask;
    X11ErrorTrap trap(display_);
    bool first = true;
    for (const unsigned shift : {0u, unsigned(ShiftMask)})
        for (const unsigned locks : {0u, unsigned(LockMask), numLock, LockMask | numLock}) {
            XGrabKey(display_, int(keycode), shift | locks, root, False, GrabModeAsync,
                     GrabModeAsync);
            const bool refused = trap.sync() != 0; // BadAccess: another program has it
            if (first && refused)
                return false;
            first = false;
        }
    // Each press of the key is the typist's: a held key sends no presses of its own, since
    // they would each type another reference.
    setAutoRepeat(keycode, false);
    return true;
}

void X11HotkeyService::ungrab(unsigned keycode) {
    XUngrabKey(display_, int(keycode), AnyModifier, DefaultRootWindow(display_));
    setAutoRepeat(keycode, true);
    XFlush(display_);
}

void X11HotkeyService::withdrawAll() {
    for (const auto& [identifier, keycode] : keycodes_)
        ungrab(keycode);
    keycodes_.clear();
}

// Auto-repeat is the server's, for every program: it comes back as it was when the key goes.
void X11HotkeyService::setAutoRepeat(unsigned keycode, bool on) {
    if (!on) {
        XKeyboardState state;
        XGetKeyboardControl(display_, &state);
        if (!(state.auto_repeats[keycode / 8] & (1 << (keycode % 8))))
            return;
        repeatedBefore_.insert(keycode);
    } else if (repeatedBefore_.erase(keycode) == 0) {
        return;
    }
    XKeyboardControl control{};
    control.key = int(keycode);
    control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
    XChangeKeyboardControl(display_, KBKey | KBAutoRepeatMode, &control);
}

void X11HotkeyService::readEvents() {
    if (!display_)
        return;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != KeyPress)
            continue;
        for (const auto& [identifier, bound] : keycodes_) {
            if (bound != event.xkey.keycode)
                continue;
            // The press gave us the whole keyboard until the key comes up. Handed back at once,
            // the keys typed meanwhile, ours and the typist's, go to the focused program.
            XUngrabKeyboard(display_, CurrentTime);
            XSync(display_, False);
            emit pressed(identifier);
            break;
        }
    }
}
