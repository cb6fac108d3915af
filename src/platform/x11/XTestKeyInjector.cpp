// Characters, not key positions: each goes on a keycode the layout leaves unused, so "<" is "<"
// on a German, French or Swiss keyboard alike, and no Shift of ours can reach the typist's keys.
#include "XTestKeyInjector.h"

#include "SpareKeycodes.h"
#include "X11ErrorTrap.h"
#include "engine/LateLibrary.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <utility>
#include <vector>

struct XTestFunctions {
    decltype(&XTestQueryExtension) queryExtension;
    decltype(&XTestFakeKeyEvent) fakeKeyEvent;
};

namespace {

// libXtst, opened once at the first typing; nullptr without it.
const XTestFunctions* xtestFunctions() {
    static LateLibrary library("libXtst.so.6");
    static XTestFunctions functions{};
    static const bool found = library.open() &&
                              library.resolve("XTestQueryExtension", functions.queryExtension) &&
                              library.resolve("XTestFakeKeyEvent", functions.fakeKeyEvent);
    return found ? &functions : nullptr;
}

// Latin-1 characters are their own keysyms; the rest of Unicode has keysyms of its own.
KeySym keysymOf(char32_t character) {
    if ((character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff))
        return KeySym(character);
    return KeySym(0x01000000 + character);
}

} // namespace

XTestKeyInjector::XTestKeyInjector(const QByteArray& displayName) : displayName_(displayName) {
    giveBack_.setSingleShot(true);
    giveBack_.setInterval(kGiveBackAfterMs);
    QObject::connect(&giveBack_, &QTimer::timeout, [this] { spare_->giveBack(); });
}

bool XTestKeyInjector::available() {
    if (std::exchange(connected_, true))
        return display_ != nullptr;
    xtest_ = xtestFunctions();
    if (!xtest_)
        return false;
    display_ = XOpenDisplay(displayName_.isEmpty() ? nullptr : displayName_.constData());
    if (!display_)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!xtest_->queryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return false;
    }
    spare_ = std::make_unique<SpareKeycodes>(display_);
    return true;
}

XTestKeyInjector::~XTestKeyInjector() {
    if (!display_)
        return;
    spare_.reset();
    XCloseDisplay(display_);
}

void XTestKeyInjector::type(const QString& text) {
    if (!available())
        return;
    // A refused request must not reach Xlib's default handler, which would end the program.
    X11ErrorTrap trap(display_);
    spare_->forgetReplaced();
    // Mapped first, so that programs see every change of the keymap before the keys.
    std::vector<unsigned> keycodes;
    for (const char32_t character : text.toUcs4())
        if (const unsigned keycode = spare_->keycodeFor(keysymOf(character), lastKeycode_)) {
            keycodes.push_back(keycode);
            lastKeycode_ = keycode;
        }
    for (const unsigned keycode : keycodes) {
        xtest_->fakeKeyEvent(display_, keycode, True, CurrentTime);
        xtest_->fakeKeyEvent(display_, keycode, False, CurrentTime);
    }
    trap.sync();
    if (spare_->anyLent())
        giveBack_.start();
}
