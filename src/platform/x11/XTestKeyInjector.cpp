// Keys are found by their XKB names, which stay with the physical key whatever layout is active;
// where the server gives no names, the evdev keycodes stand in.
#include "XTestKeyInjector.h"

#include "X11ErrorTrap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <array>
#include <cstring>
#include <set>

enum class XTestKeyInjector::Place : int {
    Digit1, // the digits of the main block, left to right
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Digit0,
    LessGreater, // the extra key beside the left Shift on 102-key keyboards ("<>" on German ones)
    LeftShift,
};

namespace {

constexpr int kPlaceCount = 12;
// A key is held for a tenth of a second or so; after two seconds the typing goes out anyway.
constexpr int kWaitTicks = 2000 / XTestKeyInjector::kPaceMs;

struct KeyPlace {
    const char* xkbName; // four characters, as the XKB keycodes files name the key
    unsigned evdevKeycode;
};

// In the order of Place.
constexpr std::array<KeyPlace, kPlaceCount> kPlaces{{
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

// Asked anew for every text: a keyboard plugged in or a new keymap may renumber the keys.
std::array<unsigned, kPlaceCount> keycodesByPlace(Display* display) {
    std::array<unsigned, kPlaceCount> keycodes;
    for (int i = 0; i < kPlaceCount; ++i)
        keycodes[i] = kPlaces[i].evdevKeycode;
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!keyboard)
        return keycodes;
    if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names &&
        keyboard->names->keys) {
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
            const char* name = keyboard->names->keys[code].name;
            for (int i = 0; i < kPlaceCount; ++i)
                if (std::strncmp(name, kPlaces[i].xkbName, XkbKeyNameLength) == 0)
                    keycodes[i] = unsigned(code);
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return keycodes;
}

} // namespace

XTestKeyInjector::XTestKeyInjector(const QByteArray& displayName) {
    // Started anew after each event, so that a late tick cannot bring the next one closer.
    pace_.setSingleShot(true);
    pace_.setTimerType(Qt::PreciseTimer);
    pace_.setInterval(kPaceMs);
    QObject::connect(&pace_, &QTimer::timeout, [this] { tick(); });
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
    if (!display_)
        return;
    std::set<unsigned> down;
    for (std::size_t i = 0; i < next_; ++i)
        if (typing_[i].press)
            down.insert(typing_[i].keycode);
        else
            down.erase(typing_[i].keycode);
    for (const unsigned keycode : down)
        send({keycode, false});
    XCloseDisplay(display_);
}

std::vector<XTestKeyInjector::Step> XTestKeyInjector::steps(const QString& text) {
    std::vector<Step> steps;
    const auto tap = [&steps](Place place) {
        steps.push_back({place, true});
        steps.push_back({place, false});
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('<')) {
            tap(Place::LessGreater);
        } else if (c == QLatin1Char('>')) {
            steps.push_back({Place::LeftShift, true});
            tap(Place::LessGreater);
            steps.push_back({Place::LeftShift, false});
        } else if (c == QLatin1Char('0')) {
            tap(Place::Digit0);
        } else if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) {
            tap(Place(int(Place::Digit1) + (c.unicode() - '1')));
        }
    }
    return steps;
}

void XTestKeyInjector::type(const QString& text) {
    if (!display_)
        return;
    auto keys = steps(text);
    if (keys.empty())
        return;
    if (waiting_.empty())
        waitTicksLeft_ = kWaitTicks;
    waiting_.push_back(std::move(keys));
    if (!pace_.isActive())
        tick(); // with the keys up, the first event goes out at once, as before
}

// One event per tick; a text begins on the tick after the one before it ended. The timer runs
// while an event went out less than kPaceMs ago or a text waits for the keys to come up.
void XTestKeyInjector::tick() {
    if (next_ >= typing_.size()) {
        if (waiting_.empty())
            return;
        if (anyKeyDown() && waitTicksLeft_-- > 0) {
            pace_.start();
            return;
        }
        begin(waiting_.front());
        waiting_.pop_front();
        waitTicksLeft_ = kWaitTicks;
    }
    send(typing_[next_++]);
    pace_.start();
}

bool XTestKeyInjector::anyKeyDown() const {
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    for (char byte : keys)
        if (byte != 0)
            return true;
    return false;
}

void XTestKeyInjector::begin(const std::vector<Step>& text) {
    const auto keycodes = keycodesByPlace(display_);
    typing_.clear();
    next_ = 0;
    for (const Step& step : text)
        typing_.push_back({keycodes[int(step.place)], step.press});
}

void XTestKeyInjector::send(const Event& event) {
    // A refused event must not reach Xlib's default handler, which would end the program.
    X11ErrorTrap trap(display_);
    XTestFakeKeyEvent(display_, event.keycode, event.press ? True : False, CurrentTime);
    trap.sync();
}
