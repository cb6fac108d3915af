// The pictures of the main window, drawn so that they need no icon theme.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace Pictures {

QIcon rewind();  // double arrow to the left
QIcon play();    // triangle to the right
QIcon pause();   // two upright bars
QIcon forward(); // double arrow to the right
QIcon stop();    // a square, for the player's own stop button
QIcon fader();   // a small volume fader
QPixmap logo(const QSize& size);

} // namespace Pictures
