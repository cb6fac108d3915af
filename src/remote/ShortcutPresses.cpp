// The repeat gap allows for the desktop's delay in starting the command line each time: a few
// repeat intervals, and never less than a process start under load takes. A typist's deliberate
// double tap is slower than that.
#include "remote/ShortcutPresses.h"

#include <algorithm>

namespace remote {

namespace {

constexpr int kLeastRepeatGapMs = 100;
// How far the first repeat may come before and after the repeat delay.
constexpr int kFirstRepeatEarlyMs = 80;
constexpr int kFirstRepeatLateMs = 250;

} // namespace

ShortcutPresses::ShortcutPresses(Repeat repeat, Clock now, Later later)
    : repeat_(repeat), now_(std::move(now)), later_(std::move(later)) {}

int ShortcutPresses::repeatGapMs() const {
    return std::max(kLeastRepeatGapMs, 3 * repeat_.intervalMs);
}

bool ShortcutPresses::mayBeFirstRepeat(qint64 gap) const {
    return gap >= repeat_.delayMs - kFirstRepeatEarlyMs &&
           gap <= repeat_.delayMs + kFirstRepeatLateMs;
}

void ShortcutPresses::arrived(const QString& action, std::function<void()> act) {
    Key& key = keys_[action];
    const qint64 now = now_();
    const qint64 gap = now - key.lastArrival;
    const bool seen = key.seen;
    const bool afterPress = key.lastWasPress;
    key.seen = true;
    key.lastArrival = now;
    if (key.waiting || (seen && gap < repeatGapMs())) {
        // The one waited on was the held key's first repeat, and so is this one; or a repeat.
        key.waiting = 0;
        key.lastWasPress = false;
        return;
    }
    key.lastWasPress = true;
    if (!seen || !afterPress || !mayBeFirstRepeat(gap)) {
        act();
        return;
    }
    const int arrival = ++arrivals_;
    key.waiting = arrival;
    later_(repeatGapMs(), [this, action, arrival, act = std::move(act)] {
        Key& waited = keys_[action];
        if (waited.waiting != arrival)
            return;
        waited.waiting = 0;
        act();
    });
}

} // namespace remote
