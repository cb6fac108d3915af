// Where a window with a stored position goes so that it can be reached on its screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// Each edge on its own: one that lies before the screen or less than 20 pixels from its far side
// is replaced by the centred edge, cut toward zero; the other edge is kept.
QPoint keptOnScreen(QPoint topLeft, QSize frameSize, const QRect& screen);

struct StoredPlacement;

// Where a window that stands at `current` goes after a load: the stored edges replace its own,
// then the result is kept on `screen` (none: where no screen is known, it stays as stored).
QPoint placedPosition(QPoint current, const StoredPlacement& stored, QSize frameSize,
                      const std::optional<QRect>& screen);
