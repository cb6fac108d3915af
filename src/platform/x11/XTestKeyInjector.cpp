// Keys are found by their XKB names, which stay with the physical key whatever layout is active;
// where the server gives no names, the evdev keycodes stand in.
#include "XTestKeyInjector.h"

#include "X11ErrorTrap.h"

#include <QTimer>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <array>
#include <cstring>

namespace {

constexpr int kKeyCount = int(PhysicalKey::LeftShift) + 1;
// A key is held for a tenth of a second or so; after two seconds the typing goes out anyway.
constexpr int kWaitStepMs = 5;
constexpr int kWaitTries = 400;

struct KeyPlace {
    const char* xkbName; // four characters, as the XKB keycodes files name the key
    unsigned evdevKeycode;
};

// In the order of PhysicalKey.
constexpr std::array<KeyPlace, kKeyCount> kPlaces{{
    {"AE01", 10},
    {"AE02", 11},
    {"AE03", 12},
    {"AE04", 13},
    {"AE05", 14},
    {"AE06", 15},
    {"AE07", 16},
    {"AE08", 17},
    {"AE09", 18},
    {"AE10", 19},
    {"LSGT", 94},
    {"LFSH", 50},
}};

// Asked anew for every sequence: a keyboard plugged in or a new keymap may renumber the keys.
std::array<unsigned, kKeyCount> keycodesByPlace(Display* display) {
    std::array<unsigned, kKeyCount> keycodes;
    for (int i = 0; i < kKeyCount; ++i)
        keycodes[i] = kPlaces[i].evdevKeycode;
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!keyboard)
        return keycodes;
    if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names &&
        keyboard->names->keys) {
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
            const char* name = keyboard->names->keys[code].name;
            for (int i = 0; i < kKeyCount; ++i)
                if (std::strncmp(name, kPlaces[i].xkbName, XkbKeyNameLength) == 0)
                    keycodes[i] = unsigned(code);
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return keycodes;
}

} // namespace

XTestKeyInjector::XTestKeyInjector(const QByteArray& displayName) {
    display_ = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display_)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

XTestKeyInjector::~XTestKeyInjector() {
    if (display_)
        XCloseDisplay(display_);
}

bool XTestKeyInjector::anyKeyDown() const {
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    for (char byte : keys)
        if (byte != 0)
            return true;
    return false;
}

void XTestKeyInjector::send(const std::vector<KeyEvent>& events) {
    if (display_)
        sendWhenKeysAreUp(events, kWaitTries);
}

void XTestKeyInjector::sendWhenKeysAreUp(std::vector<KeyEvent> events, int triesLeft) {
    if (anyKeyDown() && triesLeft > 0) {
        QTimer::singleShot(kWaitStepMs, &context_, [this, events = std::move(events), triesLeft] {
            sendWhenKeysAreUp(events, triesLeft - 1);
        });
        return;
    }
    sendNow(events);
}

void XTestKeyInjector::sendNow(const std::vector<KeyEvent>& events) {
    const auto keycodes = keycodesByPlace(display_);
    // A refused event must not reach Xlib's default handler, which would end the program.
    X11ErrorTrap trap(display_);
    for (const KeyEvent& event : events)
        XTestFakeKeyEvent(display_, keycodes[int(event.key)], event.press ? True : False,
                          CurrentTime);
    trap.sync();
}
