// Grows a form laid out at fixed places for its designed font to the font it is shown in.
#pragma once

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

// The places of a form were drawn for one narrow 11-pixel sans serif. The desktop's font is often
// wider or taller, so every place and size on the form is scaled across by the largest need of a
// caption and down by the tallest, keeping the arrangement; nothing shrinks below its design.
// Font sizes that a control's style sheet gives in pixels grow with the desktop font's size.
class FontFit {
public:
    // The pixel size of the font the places were designed for (Liberation Sans, Arial's metrics).
    static constexpr int kDesignedPixels = 11;

    // Notes the designed places of the controls on `surface`: its children, and theirs inside
    // group boxes and plain containers. Places nothing yet.
    explicit FontFit(QWidget& surface);

    // Measures the captions as they read now in their fonts and lays every control out at its
    // designed place scaled; the surface too when a designed size was given for it.
    void fit();
    // The surface's designed size; it is scaled now and at every later fit.
    void setSurfaceSize(const QSize& designed);
    // The surface's designed size, or its present size when none was given.
    QSize surfaceSize() const { return surfaceSize_.value_or(surface_.size()); }

    double scaleX() const { return sx_; }
    double scaleY() const { return sy_; }
    // A designed coordinate or extent scaled; extents go by their far edge, so controls that met
    // or kept apart by design still do.
    int x(int designed) const;
    int y(int designed) const;
    QSize size(const QSize& designed) const;
    QRect rect(const QRect& designed) const;
    // Where `control` was placed by design (an empty rectangle for one not on the surface).
    QRect designed(const QWidget* control) const;

private:
    struct Control {
        QPointer<QWidget> widget;
        QRect designed;
        QString styleSheet; // as designed; empty when it names no pixel font size
    };
    void note(QWidget& parent);
    void scaleFontSizes();
    void measure();

    QWidget& surface_;
    std::vector<Control> controls_;
    std::optional<QSize> surfaceSize_;
    double sx_ = 1.0;
    double sy_ = 1.0;
};
