// The repeat gap allows for a desktop that runs the command lines of a held key less often than
// the keyboard repeats and for runs that arrive out of order (a loaded settings daemon started
// them 70 to 220 ms apart at a 30 ms repeat): while a key repeats, runs closer than the repeat
// delay are the same hold. A typist who lets go of a repeating key and presses it again that
// quickly is rare; before a key repeats, a deliberate double tap comes well before the repeat
// delay and always acts.
#include "remote/ShortcutPresses.h"

#include <QFile>
#include <algorithm>
#include <ctime>
#include <unistd.h>
#include <utility>

namespace remote {

namespace {

constexpr int kLeastRepeatGapMs = 100;
// How far the first repeat may start before and after the repeat delay.
constexpr int kFirstRepeatEarlyMs = 80;
constexpr int kFirstRepeatLateMs = 250;
// How much later than the run waited on the next repeat may arrive: command lines started close
// together arrive up to this much further apart on a loaded machine.
constexpr int kArrivalSpreadMs = 500;

} // namespace

ShortcutPresses::ShortcutPresses(Repeat repeat, Later later)
    : repeat_(repeat), later_(std::move(later)) {}

int ShortcutPresses::repeatGapMs() const {
    return std::max(
        {kLeastRepeatGapMs, 3 * repeat_.intervalMs, repeat_.delayMs - kFirstRepeatEarlyMs});
}

int ShortcutPresses::firstRepeatWaitMs() const {
    return repeatGapMs() + kArrivalSpreadMs;
}

bool ShortcutPresses::mayBeFirstRepeat(qint64 gap) const {
    return gap >= repeat_.delayMs - kFirstRepeatEarlyMs &&
           gap <= repeat_.delayMs + kFirstRepeatLateMs;
}

qint64 ShortcutPresses::bootClockMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The 22nd field of /proc/self/stat, after the command name in parentheses (which may hold
// spaces), in clock ticks since boot.
qint64 ShortcutPresses::processStartMs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    const long ticks = sysconf(_SC_CLK_TCK);
    bool ok = false;
    const qint64 start = fields.size() > 19 ? fields.at(19).toLongLong(&ok) : 0;
    return ok && close > 0 && ticks > 0 ? start * 1000 / ticks : 0;
}

void ShortcutPresses::arrived(const QString& action, qint64 startedMs, std::function<void()> act) {
    Key& key = keys_[action];
    // A run that started before the latest one seen belongs to a burst already judged.
    if (key.seen && startedMs <= key.lastStart)
        return;
    const qint64 gap = startedMs - key.lastStart;
    const bool seen = key.seen;
    const bool afterPress = key.lastWasPress;
    key.seen = true;
    key.lastStart = startedMs;
    if (seen && gap < repeatGapMs() && (key.waiting || !afterPress)) {
        // The one waited on was the held key's first repeat, and so is this one; or a repeat.
        key.waiting = 0;
        key.pending = nullptr;
        key.lastWasPress = false;
        return;
    }
    // No repeat followed the one waited on: it was a press of its own, before this one.
    if (key.waiting) {
        key.waiting = 0;
        std::exchange(key.pending, nullptr)();
    }
    key.lastWasPress = true;
    if (!seen || !afterPress || !mayBeFirstRepeat(gap)) {
        act();
        return;
    }
    const int arrival = ++arrivals_;
    key.waiting = arrival;
    key.pending = std::move(act);
    later_(firstRepeatWaitMs(), [this, action, arrival] {
        Key& waited = keys_[action];
        if (waited.waiting != arrival)
            return;
        waited.waiting = 0;
        std::exchange(waited.pending, nullptr)();
    });
}

} // namespace remote
