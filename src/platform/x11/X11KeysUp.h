// Waits, without blocking, until no key is down on the X display: while a desktop's own shortcut
// key is held, the desktop holds the whole keyboard and would swallow every key we type.
#pragma once

#include <QByteArray>
#include <QTimer>
#include <deque>
#include <functional>

struct _XDisplay;

class X11KeysUp {
public:
    static constexpr int kPollMs = 10;
    // After this the step runs anyway: a key stuck down must not hold the reference back for good.
    static constexpr int kLongestWaitMs = 2000;

    // Connects to `displayName` (empty: $DISPLAY) at the first step; without a display the steps
    // run at once.
    explicit X11KeysUp(const QByteArray& displayName = {});
    ~X11KeysUp();
    X11KeysUp(const X11KeysUp&) = delete;
    X11KeysUp& operator=(const X11KeysUp&) = delete;

    // Runs `step` once every key is up, steps given meanwhile after it in order.
    void then(std::function<void()> step);

private:
    bool anyKeyDown() const;
    void poll();

    QByteArray displayName_;
    bool connected_ = false; // the display was asked for
    _XDisplay* display_ = nullptr;
    QTimer poll_;
    std::deque<std::function<void()>> waiting_;
    int pollsLeft_ = 0;
};
