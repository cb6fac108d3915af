// Drawn like the transport pictures, dark on the button face, so that no icon theme is needed.
#include "PedalPicture.h"

#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <algorithm>

namespace Pictures {
namespace {

// The serial plug as seen from its face: the trapezoid shell with five pins over four.
void plug(QPainter& p, qreal s) {
    QPainterPath shell;
    shell.moveTo(0.60 * s, 0.06 * s);
    shell.lineTo(0.96 * s, 0.06 * s);
    shell.lineTo(0.92 * s, 0.26 * s);
    shell.lineTo(0.64 * s, 0.26 * s);
    shell.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(shell);
    p.drawRect(QRectF(0.72 * s, 0.26 * s, 0.12 * s, 0.08 * s)); // the collar round the cable

    p.setBrush(QPalette().color(QPalette::Button));
    const qreal pin = 0.045 * s;
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF((0.66 + 0.06 * i) * s, 0.125 * s), pin / 2 * 1.2, pin / 2 * 1.2);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF((0.69 + 0.06 * i) * s, 0.195 * s), pin / 2 * 1.2, pin / 2 * 1.2);
}

// The pedal from the side: a base plate with a tread hinged at the heel and raised at the toe.
void pedal(QPainter& p, qreal s) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(0.04 * s, 0.82 * s, 0.66 * s, 0.10 * s), 0.03 * s, 0.03 * s);
    QPainterPath tread;
    tread.moveTo(0.06 * s, 0.80 * s);
    tread.lineTo(0.64 * s, 0.54 * s);
    tread.lineTo(0.68 * s, 0.62 * s);
    tread.lineTo(0.14 * s, 0.84 * s);
    tread.closeSubpath();
    p.drawPath(tread);
    p.drawEllipse(QPointF(0.10 * s, 0.80 * s), 0.05 * s, 0.05 * s); // the hinge
}

void cable(QPainter& p, qreal s) {
    QPen pen(kInk, std::max(1.0, 0.05 * s));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath path(QPointF(0.70 * s, 0.87 * s));
    path.cubicTo(QPointF(0.92 * s, 0.87 * s), QPointF(0.78 * s, 0.55 * s),
                 QPointF(0.78 * s, 0.34 * s));
    p.drawPath(path);
}

} // namespace

QIcon pedalWithPlug() {
    return paintedIcon(
        [](QPainter& painter, qreal size) {
            cable(painter, size);
            pedal(painter, size);
            plug(painter, size);
        },
        {16, 24, 36, 48, 72});
}

} // namespace Pictures
