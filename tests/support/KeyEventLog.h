// Watches the key events a widget gets, for the marks of keys sent too close together.
// Apart from the tests' X headers, whose KeyPress and KeyRelease macros clash with QEvent's.
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace fixtures {

// Counts the key events that a client could take for auto-repeat.
struct KeyEventLog : QObject {
    int autoRepeats = 0;
    int sameInstant = 0; // a release and the next press of the same key at one server time
    quint64 lastRelease = 0;
    quint32 lastReleased = 0; // its keycode

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        autoRepeats += key->isAutoRepeat() ? 1 : 0;
        if (event->type() == QEvent::KeyRelease) {
            lastRelease = key->timestamp();
            lastReleased = key->nativeScanCode();
        } else if (key->timestamp() == lastRelease && key->nativeScanCode() == lastReleased) {
            ++sameInstant;
        }
        return false;
    }
};

} // namespace fixtures
