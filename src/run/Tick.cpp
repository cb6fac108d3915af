#include "run/Tick.h"

Tick::Tick(QObject* parent) : QObject(parent) {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &Tick::ticked);
}
