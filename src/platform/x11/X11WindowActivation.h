// Brings a window forward on X11 the way a task bar does, with the time of the start that asked
// for it, so that the window manager's focus-stealing rule lets it through.
#pragma once

#include <QByteArray>
#include <QString>

namespace x11 {

// The user time in a startup id ("…_TIME<time>"), 0 (any time) when it holds none.
unsigned long startupTime(const QString& startupId);

// Asks the window manager to activate `window`, as a direct request of the user at the time in
// `startupId`; false without a display.
bool requestActivation(unsigned long window, const QString& startupId,
                       const QByteArray& displayName = {});

} // namespace x11
