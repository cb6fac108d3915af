// The position bar's slider: a new value that leaves the handle where it was drawn paints
// nothing. The tick sets the value several times a second while playing, and a long dictation
// moves the handle by a pixel only every few seconds.
#pragma once

#include <QRect>
#include <QSlider>

class PositionSlider : public QSlider {
    Q_OBJECT

public:
    explicit PositionSlider(QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect handle() const;

    QRect drawnHandle_;
};
