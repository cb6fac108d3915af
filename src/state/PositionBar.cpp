// The slider rules without a slider, so the core decides and the window only mirrors.
#include "state/PositionBar.h"

#include <algorithm>
#include <limits>

int PositionBar::valueFor(qint64 ms) {
    return int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max()));
}

void PositionBar::setValue(int value) {
    const int held = std::clamp(value, 0, maximum_);
    if (held == value_)
        return;
    value_ = held;
    emit valueChanged(value_);
}

void PositionBar::setMaximum(int maximum) {
    const int held = std::max(0, maximum);
    if (held == maximum_)
        return;
    maximum_ = held;
    emit maximumChanged(maximum_);
    if (value_ > maximum_) {
        value_ = maximum_;
        emit valueChanged(value_);
    }
}

void PositionBar::moveByUser(int value) {
    setValue(value);
    emit movedByUser(value_);
}
