// Synthesised key presses for whichever program has the keyboard focus.
#pragma once

#include <vector>

// A key by its place on the keyboard, whatever the active layout prints on it.
enum class PhysicalKey {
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

struct KeyEvent {
    PhysicalKey key;
    bool press; // false: release

    bool operator==(const KeyEvent&) const = default;
};

class KeyInjector {
public:
    virtual ~KeyInjector() = default;
    // Sends the events in order and at once; whether they arrive is not reported.
    virtual void send(const std::vector<KeyEvent>& events) = 0;
};
