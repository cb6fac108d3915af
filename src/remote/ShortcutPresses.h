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
    // `later` runs a function after a number of milliseconds, once.
    using Later = std::function<void(int ms, std::function<void()>)>;

    ShortcutPresses(Repeat repeat, Later later);

    // One run of `action` (the bus method it names) from a shortcut whose command line the
    // desktop started at `startedMs` (bootClockMs()): `act` runs at once for a new press, never
    // for a repeat of a held key. The start times are judged, not the arrivals: a loaded machine
    // takes a second or more to start a command line, and the arrivals bunch and spread. A run
    // that may be the first repeat (it started about one repeat delay after the one before)
    // waits until the next repeat would have arrived: then it is the held key's, otherwise a
    // second press, acted on a little late.
    void arrived(const QString& action, qint64 startedMs, std::function<void()> act);

    // Gaps below this between the starts of two runs of one repeating key are auto-repeat.
    int repeatGapMs() const;
    // How long a run that may be the first repeat waits for the next one.
    int firstRepeatWaitMs() const;

    // Milliseconds on the clock that process start times are given in (since boot, suspend
    // included); and this process's start on it, 0 where the system does not tell.
    static qint64 bootClockMs();
    static qint64 processStartMs();

private:
    struct Key {
        qint64 lastStart = 0;
        bool seen = false;
        bool lastWasPress = false;     // no repeat came since the last press
        int waiting = 0;               // the number of the run being waited on; 0 for none
        std::function<void()> pending; // its action
    };
    bool mayBeFirstRepeat(qint64 gap) const;

    Repeat repeat_;
    Later later_;
    std::map<QString, Key> keys_;
    int arrivals_ = 0;
};

} // namespace remote
