// Synthesised key presses on X11 through the XTest extension, over a connection of our own.
#pragma once

#include "platform/KeyInjector.h"

#include <QByteArray>

struct _XDisplay;

class XTestKeyInjector : public KeyInjector {
public:
    // Connects to `displayName` (empty: $DISPLAY); without a display or XTest nothing is sent.
    explicit XTestKeyInjector(const QByteArray& displayName = {});
    ~XTestKeyInjector() override;
    XTestKeyInjector(const XTestKeyInjector&) = delete;
    XTestKeyInjector& operator=(const XTestKeyInjector&) = delete;

    bool available() const { return display_ != nullptr; }
    void send(const std::vector<KeyEvent>& events) override;

private:
    _XDisplay* display_ = nullptr;
};
