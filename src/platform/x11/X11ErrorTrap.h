// Holds the X errors of one connection for the caller to look at, instead of letting Xlib's
// default handler end the process.
#pragma once

struct _XDisplay;

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(_XDisplay* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far and returns the code of the
    // first error among those since the last call (0 for none).
    int sync();
};
