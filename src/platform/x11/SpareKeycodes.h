// Keycodes that no key of the active layout uses, lent to characters for typing them.
#pragma once

#include <map>
#include <vector>

struct _XDisplay;

class SpareKeycodes {
public:
    explicit SpareKeycodes(_XDisplay* display) : display_(display) {}
    // Gives every keycode still lent back.
    ~SpareKeycodes() { giveBack(); }
    SpareKeycodes(const SpareKeycodes&) = delete;
    SpareKeycodes& operator=(const SpareKeycodes&) = delete;

    // A keycode that gives `keysym` with and without Shift, and is not `avoid` (two taps of one
    // keycode in a row can look like auto-repeat) while another spare one is left. Lends a
    // spare keycode where none has the keysym yet; 0 when none is left.
    unsigned keycodeFor(unsigned long keysym, unsigned avoid);
    // Starts anew when a layout loaded since the last text has replaced what we lent.
    void forgetReplaced();
    // Empties the lent keycodes again, those that still hold what we put there: a layout loaded
    // meanwhile has its own.
    void giveBack();
    bool anyLent() const { return !lent_.empty(); }

private:
    std::vector<unsigned> findSpare() const;
    bool stillLent(unsigned keycode, unsigned long keysym) const;

    _XDisplay* display_;
    std::vector<unsigned> spare_;            // not lent, found when the first one is lent
    std::map<unsigned, unsigned long> lent_; // keycode -> keysym
};
