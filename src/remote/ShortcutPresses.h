// Presses of a desktop's own keyboard shortcuts, which run the command line once per key event:
// a held key runs it again with the keyboard's auto-repeat (after the repeat delay, then at the
// repeat interval), and all of that is one press. Only such marked actions come here; a bus
// caller's actions never do.
#pragma once

#include "platform/GnomeShortcuts.h"

#include <QString>
#include <functional>
#include <map>

namespace remote {

class ShortcutPresses {
public:
    // The keyboard's auto-repeat as the desktop sets it.
    using Repeat = GnomeShortcuts::Repeat;
    // `now` gives a monotonic clock in milliseconds; `later` runs a function after a number of
    // milliseconds, once.
    using Clock = std::function<qint64()>;
    using Later = std::function<void(int ms, std::function<void()>)>;

    ShortcutPresses(Repeat repeat, Clock now, Later later);

    // One run of `action` (the bus method it names) from a shortcut: `act` runs at once for a
    // new press, never for a repeat of a held key. An arrival that may be the first repeat (it
    // comes about one repeat delay after the one before) waits until the next repeat would have
    // come: then it is the held key's, otherwise a second press, acted on a little late.
    void arrived(const QString& action, std::function<void()> act);

    // Gaps below this between two arrivals of one action are auto-repeat.
    int repeatGapMs() const;

private:
    struct Key {
        qint64 lastArrival = 0;
        bool seen = false;
        bool lastWasPress = false; // no repeat came since the last press
        int waiting = 0;           // the number of the arrival being waited on; 0 for none
    };
    bool mayBeFirstRepeat(qint64 gap) const;

    Repeat repeat_;
    Clock now_;
    Later later_;
    std::map<QString, Key> keys_;
    int arrivals_ = 0;
};

} // namespace remote
