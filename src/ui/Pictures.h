// The pictures of the main window, drawn so that they need no icon theme.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <functional>
#include <initializer_list>

class QFont;
class QPainter;

namespace Pictures {

// The colour every picture is drawn in, dark on the button face.
inline const QColor kInk(0x20, 0x20, 0x30);

// An icon of square pixmaps in `sizes`, each painted by `paint` (given the pixmap's side) with
// antialiasing on a transparent ground.
QIcon paintedIcon(const std::function<void(QPainter&, qreal side)>& paint,
                  std::initializer_list<int> sizes);

QIcon rewind();  // double arrow to the left
QIcon play();    // triangle to the right
QIcon pause();   // two upright bars
QIcon forward(); // double arrow to the right
QIcon stop();    // a square, for the player's own stop button
QIcon fader();   // a small volume fader
// The program's name beside sound waves, its letters in `bold` (a font the window shows already),
// scaled.
QPixmap logo(const QSize& size, const QFont& bold);

} // namespace Pictures
