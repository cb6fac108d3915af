// The handler is process-wide in Xlib, so errors of other connections go on to the one before.
#include "X11ErrorTrap.h"

#include <X11/Xlib.h>

namespace {

Display* trappedDisplay = nullptr;
int firstError = 0;
XErrorHandler previousHandler = nullptr;

int keepError(Display* display, XErrorEvent* error) {
    if (display != trappedDisplay)
        return previousHandler ? previousHandler(display, error) : 0;
    if (firstError == 0)
        firstError = error->error_code;
    return 0;
}

} // namespace

X11ErrorTrap::X11ErrorTrap(_XDisplay* display) {
    trappedDisplay = display;
    firstError = 0;
    previousHandler = XSetErrorHandler(keepError);
}

X11ErrorTrap::~X11ErrorTrap() {
    // Errors still in flight must reach us, not the handler that exits.
    XSync(trappedDisplay, False);
    XSetErrorHandler(previousHandler);
    trappedDisplay = nullptr;
    previousHandler = nullptr;
}

int X11ErrorTrap::sync() {
    XSync(trappedDisplay, False);
    const int error = firstError;
    firstError = 0;
    return error;
}
