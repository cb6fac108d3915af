// Synthesised key presses on X11 through the XTest extension, over a connection of our own.
#pragma once

#include "platform/KeyInjector.h"

#include <QByteArray>
#include <QObject>

struct _XDisplay;

class XTestKeyInjector : public KeyInjector {
public:
    // Connects to `displayName` (empty: $DISPLAY); without a display or XTest nothing is sent.
    explicit XTestKeyInjector(const QByteArray& displayName = {});
    ~XTestKeyInjector() override;
    XTestKeyInjector(const XTestKeyInjector&) = delete;
    XTestKeyInjector& operator=(const XTestKeyInjector&) = delete;

    bool available() const { return display_ != nullptr; }
    // Waits (without blocking) until no key is held: while the system-wide key that asked for
    // the typing is still down, its grab would swallow every synthesised key.
    void send(const std::vector<KeyEvent>& events) override;

private:
    bool anyKeyDown() const;
    void sendWhenKeysAreUp(std::vector<KeyEvent> events, int triesLeft);
    void sendNow(const std::vector<KeyEvent>& events);

    _XDisplay* display_ = nullptr;
    QObject context_; // owns the pending retries, so none outlives the injector
};
