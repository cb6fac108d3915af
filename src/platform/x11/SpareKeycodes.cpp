// A keycode is lent with the same keysym on both levels, so the typist's Shift or CapsLock held
// during the typing changes nothing, and it is found by keysym, so every layout types the same.
#include "SpareKeycodes.h"

#include <X11/Xlib.h>
#include <algorithm>

unsigned SpareKeycodes::keycodeFor(unsigned long keysym, unsigned avoid) {
    unsigned fallback = 0;
    for (const auto& [keycode, lentFor] : lent_)
        if (lentFor == keysym) {
            if (keycode != avoid)
                return keycode;
            fallback = keycode;
        }
    if (lent_.empty())
        spare_ = findSpare();
    if (spare_.empty())
        return fallback;
    const unsigned keycode = spare_.back();
    spare_.pop_back();
    KeySym both[2] = {keysym, keysym};
    XChangeKeyboardMapping(display_, int(keycode), 2, both, 1);
    lent_[keycode] = keysym;
    return keycode;
}

void SpareKeycodes::forgetReplaced() {
    for (const auto& [keycode, keysym] : lent_)
        if (!stillLent(keycode, keysym)) {
            // The new layout's keymap holds none of ours, and its spare keycodes are others.
            lent_.clear();
            spare_.clear();
            return;
        }
}

void SpareKeycodes::giveBack() {
    for (const auto& [keycode, keysym] : lent_) {
        if (!stillLent(keycode, keysym))
            continue;
        KeySym none[1] = {NoSymbol};
        XChangeKeyboardMapping(display_, int(keycode), 1, none, 1);
    }
    lent_.clear();
    spare_.clear();
    XFlush(display_);
}

bool SpareKeycodes::stillLent(unsigned keycode, unsigned long keysym) const {
    int width = 0;
    KeySym* now = XGetKeyboardMapping(display_, KeyCode(keycode), 1, &width);
    const bool ours = now && width >= 1 && now[0] == keysym;
    if (now)
        XFree(now);
    return ours;
}

// From the top of the range down, where keyboards leave the most codes unused.
std::vector<unsigned> SpareKeycodes::findSpare() const {
    int low = 0;
    int high = 0;
    XDisplayKeycodes(display_, &low, &high);
    int width = 0;
    KeySym* map = XGetKeyboardMapping(display_, KeyCode(low), high - low + 1, &width);
    std::vector<unsigned> spare;
    if (!map)
        return spare;
    for (int keycode = low; keycode <= high; ++keycode) {
        const KeySym* syms = map + (keycode - low) * width;
        if (std::all_of(syms, syms + width, [](KeySym s) { return s == NoSymbol; }))
            spare.push_back(unsigned(keycode));
    }
    XFree(map);
    return spare; // lent from the back: the highest first
}
