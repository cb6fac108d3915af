// Vector shapes painted at several sizes, dark on the button face.
#include "Pictures.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace Pictures {
namespace {

using Painter = void (*)(QPainter&, const QRectF&);

// The transport pictures: filled shapes inside a margin of the button's picture area.
QIcon draw(Painter paint) {
    return paintedIcon(
        [paint](QPainter& painter, qreal size) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kInk);
            paint(painter, QRectF(0, 0, size, size)
                               .adjusted(size * 0.12, size * 0.18, -size * 0.12, -size * 0.18));
        },
        {16, 22, 32, 48});
}

void triangle(QPainter& p, const QRectF& r, bool right) {
    QPainterPath path;
    if (right) {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.left(), r.bottom());
    } else {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left(), r.center().y());
        path.lineTo(r.right(), r.bottom());
    }
    path.closeSubpath();
    p.drawPath(path);
}

void doubleArrow(QPainter& p, const QRectF& r, bool right) {
    const qreal half = r.width() / 2;
    triangle(p, QRectF(r.left(), r.top(), half, r.height()), right);
    triangle(p, QRectF(r.left() + half, r.top(), half, r.height()), right);
}

} // namespace

QIcon paintedIcon(const std::function<void(QPainter&, qreal side)>& paint,
                  std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, size);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon rewind() {
    return draw([](QPainter& p, const QRectF& r) { doubleArrow(p, r, false); });
}

QIcon forward() {
    return draw([](QPainter& p, const QRectF& r) { doubleArrow(p, r, true); });
}

QIcon play() {
    return draw([](QPainter& p, const QRectF& r) {
        triangle(p, r.adjusted(r.width() * 0.2, 0, -r.width() * 0.1, 0), true);
    });
}

QIcon pause() {
    return draw([](QPainter& p, const QRectF& r) {
        const qreal bar = r.width() * 0.28;
        p.drawRect(QRectF(r.left() + r.width() * 0.12, r.top(), bar, r.height()));
        p.drawRect(QRectF(r.right() - r.width() * 0.12 - bar, r.top(), bar, r.height()));
    });
}

QIcon stop() {
    return draw([](QPainter& p, const QRectF& r) {
        const qreal side = std::min(r.width(), r.height());
        p.drawRect(QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side));
    });
}

QIcon fader() {
    // Three mixer faders with their knobs at different heights.
    return draw([](QPainter& p, const QRectF& r) {
        const qreal step = r.width() / 3;
        const qreal knobs[3] = {0.55, 0.2, 0.4};
        for (int i = 0; i < 3; ++i) {
            const qreal x = r.left() + step * (i + 0.5);
            p.drawRect(QRectF(x - step * 0.08, r.top(), step * 0.16, r.height()));
            p.drawRect(QRectF(x - step * 0.38, r.top() + r.height() * knobs[i], step * 0.76,
                              r.height() * 0.2));
        }
    });
}

QPixmap logo(const QSize& size, const QFont& bold) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = size.height();
    // Three sound waves beside the name.
    QPen wave(QColor(0x1f, 0x4e, 0x8c), 2.2);
    p.setPen(wave);
    for (int i = 0; i < 3; ++i) {
        const qreal radius = h * (0.14 + 0.12 * i);
        p.drawArc(QRectF(h * 0.18 - radius, h / 2 - radius, 2 * radius, 2 * radius), -50 * 16,
                  100 * 16);
    }
    // The name in the bold font given, at 0.3 of the height, drawn smaller where it would not fit
    // whole: wide fonts and large scales would cut it otherwise. Scaled, not set in its own size:
    // each size of a font is a font of its own to load, and the logo is in the first frame.
    const QString name = QStringLiteral("Horchwerk");
    const QRectF room(h * 0.62, 0, size.width() - h * 0.62 - h * 0.04, h);
    const QFontMetricsF metrics(bold);
    const qreal wide = metrics.horizontalAdvance(name);
    const qreal scale =
        std::min(h * 0.3 / std::max<qreal>(1, QFontInfo(bold).pixelSize()), room.width() / wide);
    p.setFont(bold);
    p.setPen(QColor(0x1f, 0x4e, 0x8c));
    p.translate(room.left(), room.center().y());
    p.scale(scale, scale);
    p.drawText(QRectF(0, -h / (2 * scale), room.width() / scale, h / scale),
               Qt::AlignVCenter | Qt::AlignLeft, name);
    return pixmap;
}

} // namespace Pictures
