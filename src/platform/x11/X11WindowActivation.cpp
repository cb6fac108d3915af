// A window's own activation request counts as the program's wish and window managers hold it
// back while the user works elsewhere; a second start of the program is the user's own act.
#include "X11WindowActivation.h"

#include <QRegularExpression>
#include <X11/Xlib.h>

namespace x11 {

unsigned long startupTime(const QString& startupId) {
    static const QRegularExpression time(QStringLiteral("_TIME(\\d+)$"));
    const QRegularExpressionMatch match = time.match(startupId);
    bool ok = false;
    const unsigned long value = match.hasMatch() ? match.captured(1).toULong(&ok) : 0;
    return ok ? value : 0;
}

bool requestActivation(unsigned long window, const QString& startupId,
                       const QByteArray& displayName) {
    Display* display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // the source: a direct request of the user, as from a task bar
    event.xclient.data.l[1] = long(startupTime(startupId));
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XCloseDisplay(display); // sends what is queued
    return true;
}

} // namespace x11
