/*
 * Commands run at once when open; before that they queue in arrival order, and open() drains the
 * queue, including commands added during the drain.
 */
#include "run/HeldCommands.h"

void HeldCommands::run(std::function<void()> command) {
    if (!command)
        return;
    if (open_) {
        command();
        return;
    }
    waiting_.push_back(std::move(command));
}

void HeldCommands::open() {
    if (open_ || opening_)
        return;
    opening_ = true;
    while (!waiting_.empty()) {
        std::function<void()> command = std::move(waiting_.front());
        waiting_.pop_front();
        command();
    }
    opening_ = false;
    // Set only after the drain, so a command arriving meanwhile queues behind the earlier ones
    // instead of jumping ahead.
    open_ = true;
}
