/*
 * Skips a repaint when a value change leaves the handle rectangle where the last paint put it:
 * paintEvent records the rectangle, and sliderChange compares the style's current one against it.
 */
#include "ui/PositionSlider.h"

#include <QStyle>
#include <QStyleOptionSlider>

PositionSlider::PositionSlider(QWidget* parent) : QSlider(parent) {}

void PositionSlider::sliderChange(SliderChange change) {
    if (change == SliderValueChange && handle() == drawnHandle_)
        return;
    QSlider::sliderChange(change);
}

void PositionSlider::paintEvent(QPaintEvent* event) {
    drawnHandle_ = handle();
    QSlider::paintEvent(event);
}

QRect PositionSlider::handle() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}
