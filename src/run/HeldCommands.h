// Commands that come in before the run can act on them (the first file still opening) wait here
// in the order they came, and run once it can; afterwards each runs at once.
#pragma once

#include <deque>
#include <functional>

class HeldCommands {
public:
    // Runs `command` now when open, else keeps it for open().
    void run(std::function<void()> command);
    // Runs what was kept, in order, also what comes in meanwhile (a command may show a message
    // box, which runs the event loop), then lets every later command through at once.
    void open();
    bool isOpen() const { return open_; }

    // Wraps `command` so that every call of the result goes through run(), with its arguments.
    template <typename... Args>
    std::function<void(Args...)> held(std::function<void(Args...)> command) {
        if (!command)
            return {};
        return [this, command = std::move(command)](Args... args) {
            run([command, args...] { command(args...); });
        };
    }

private:
    std::deque<std::function<void()>> waiting_;
    bool open_ = false;
    bool opening_ = false;
};
