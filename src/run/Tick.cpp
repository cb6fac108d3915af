/*
 * Emits ticked() from one repeating QTimer left stopped at construction; hold and resume always
 * stop or start it, sleep is ignored while held, and wake acts only when asleep.
 */
#include "run/Tick.h"

Tick::Tick(QObject* parent) : QObject(parent) {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &Tick::ticked);
}

void Tick::hold() {
    held_ = true;
    asleep_ = false;
    timer_.stop();
}

void Tick::resume() {
    held_ = false;
    asleep_ = false;
    timer_.start();
}

void Tick::sleep() {
    if (held_)
        return;
    asleep_ = true;
    timer_.stop();
}

void Tick::wake() {
    if (!asleep_)
        return;
    asleep_ = false;
    timer_.start();
}
