// Typed text on X11 through the XTest extension, over a connection of our own.
#pragma once

#include "platform/KeyInjector.h"

#include <QByteArray>
#include <QTimer>
#include <memory>

struct _XDisplay;
struct XTestFunctions;
class SpareKeycodes;

class XTestKeyInjector : public KeyInjector {
public:
    // How long the characters stay on their keycodes after the last text: a busy program reads
    // the keymap anew only when it comes to the keys, and must still find them there.
    static constexpr int kGiveBackAfterMs = 3000;

    // Connects to `displayName` (empty: $DISPLAY) when first asked to type; without a display,
    // libXtst or the server's XTest nothing is sent.
    explicit XTestKeyInjector(const QByteArray& displayName = {});
    // Gives the borrowed keycodes back.
    ~XTestKeyInjector() override;
    XTestKeyInjector(const XTestKeyInjector&) = delete;
    XTestKeyInjector& operator=(const XTestKeyInjector&) = delete;

    // Connects, when not yet asked to.
    bool available();
    // Types the characters themselves, each on a keycode that gives it whatever the layout and
    // the modifiers held, all in one burst: keys the typist presses afterwards come after it.
    void type(const QString& text) override;
    // Connects, so that the first reference does not wait for it.
    void prepare() override { available(); }

private:
    QByteArray displayName_;
    bool connected_ = false;                // the display was asked for
    const XTestFunctions* xtest_ = nullptr; // libXtst, opened at the first typing
    _XDisplay* display_ = nullptr;
    std::unique_ptr<SpareKeycodes> spare_;
    QTimer giveBack_;
    unsigned lastKeycode_ = 0;
};
