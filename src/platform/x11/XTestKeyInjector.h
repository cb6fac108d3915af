// Typed text on X11 through the XTest extension, over a connection of our own, one key event
// at a time.
#pragma once

#include "platform/KeyInjector.h"

#include <QByteArray>
#include <QTimer>
#include <deque>
#include <vector>

struct _XDisplay;

class XTestKeyInjector : public KeyInjector {
public:
    // Time between two key events. All at once, a release and the next press of the same key
    // carry the same server time, and a program may take them for auto-repeat and drop a key.
    static constexpr int kPaceMs = 8;

    // Connects to `displayName` (empty: $DISPLAY); without a display or XTest nothing is sent.
    explicit XTestKeyInjector(const QByteArray& displayName = {});
    // Releases what the text being typed still holds down, so no Shift outlives the program.
    ~XTestKeyInjector() override;
    XTestKeyInjector(const XTestKeyInjector&) = delete;
    XTestKeyInjector& operator=(const XTestKeyInjector&) = delete;

    bool available() const { return display_ != nullptr; }
    // "<" is the key beside the left Shift, ">" the same with Shift, the digits the keys of the
    // main block: keys by their place, so that a German layout gives the characters. A text
    // waits (without blocking) until no key is held: while the system-wide key that asked for
    // it is still down, its grab would swallow every synthesised key.
    void type(const QString& text) override;

private:
    enum class Place : int;
    struct Step {
        Place place;
        bool press; // false: release
    };
    struct Event {
        unsigned keycode;
        bool press;
    };

    static std::vector<Step> steps(const QString& text);
    void tick();
    bool anyKeyDown() const;
    void begin(const std::vector<Step>& text);
    void send(const Event& event);

    _XDisplay* display_ = nullptr;
    QTimer pace_;
    std::deque<std::vector<Step>> waiting_; // texts not begun, in the order given
    std::vector<Event> typing_;             // the text being typed; next_ is its next event
    std::size_t next_ = 0;
    int waitTicksLeft_ = 0; // for the keys to come up before the first text in waiting_
};
