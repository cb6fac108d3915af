/*
 * Finds the window a given process maps on an X display by matching each mapped window's
 * _NET_WM_PID with the process id, polling the display's event queue until a deadline.
 */
#include "XWindows.h"

#include <X11/Xatom.h>
#include <chrono>
#include <unistd.h>

long windowPid(Display* display, Window window) {
    // With only_if_exists set, a missing atom means no client has set it on any window, so -1 is
    // returned without a round trip for the property.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return -1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    // Asks for one 32-bit item; Xlib hands format-32 property data back as longs, which is why it
    // is read as unsigned long.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

Window waitForMap(Display* display, long long pid, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls instead of blocking in XNextEvent so the deadline is checked every 200 µs; every event
    // other than a matching MapNotify is consumed and dropped.
    while (std::chrono::steady_clock::now() < until) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && windowPid(display, event.xmap.window) == pid)
                return event.xmap.window;
        }
        usleep(200);
    }
    return 0;
}
