// Our own keys hand the keyboard back at the press; this is for the commands that come from
// elsewhere, such as a desktop shortcut that runs the program's command line.
#include "X11KeysUp.h"

#include <X11/Xlib.h>
#include <utility>

X11KeysUp::X11KeysUp(const QByteArray& displayName) : displayName_(displayName) {
    poll_.setInterval(kPollMs);
    QObject::connect(&poll_, &QTimer::timeout, [this] { poll(); });
}

X11KeysUp::~X11KeysUp() {
    if (display_)
        XCloseDisplay(display_);
}

void X11KeysUp::then(std::function<void()> step) {
    if (!std::exchange(connected_, true))
        display_ = XOpenDisplay(displayName_.isEmpty() ? nullptr : displayName_.constData());
    waiting_.push_back(std::move(step));
    if (poll_.isActive())
        return;
    pollsLeft_ = kLongestWaitMs / kPollMs;
    poll();
}

void X11KeysUp::poll() {
    if (anyKeyDown() && pollsLeft_-- > 0) {
        poll_.start();
        return;
    }
    poll_.stop();
    while (!waiting_.empty()) {
        const auto step = std::move(waiting_.front());
        waiting_.pop_front();
        if (step)
            step();
    }
}

bool X11KeysUp::anyKeyDown() const {
    if (!display_)
        return false;
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    for (const char byte : keys)
        if (byte != 0)
            return true;
    return false;
}
