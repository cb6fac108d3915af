// The rule that keeps the main window reachable on its screen.
#include "settings/WindowPlacement.h"

#include "settings/SettingsStore.h"

namespace {

constexpr qint64 kGrip = 20; // pixels of the window that must stay on the screen

// Wide arithmetic: a stored edge may be any 32-bit number and the screen need not start at 0.
int keptEdge(int edge, int screenStart, int screenLength, int windowLength) {
    const qint64 offset = qint64(edge) - screenStart;
    if (offset >= 0 && offset <= screenLength - kGrip)
        return edge;
    return screenStart + (screenLength - windowLength) / 2;
}

} // namespace

QPoint keptOnScreen(QPoint topLeft, QSize frameSize, const QRect& screen) {
    return {keptEdge(topLeft.x(), screen.x(), screen.width(), frameSize.width()),
            keptEdge(topLeft.y(), screen.y(), screen.height(), frameSize.height())};
}

QPoint placedPosition(QPoint current, const StoredPlacement& stored, QSize frameSize,
                      const std::optional<QRect>& screen) {
    QPoint position = current;
    if (stored.left)
        position.setX(*stored.left);
    if (stored.top)
        position.setY(*stored.top);
    return screen ? keptOnScreen(position, frameSize, *screen) : position;
}
