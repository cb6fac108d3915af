// Waiting for a program's window on the test display. Nothing of Qt here: Xlib's macros clash
// with its headers, which must come first where both are used.
#pragma once

#include <X11/Xlib.h>

// The _NET_WM_PID of `window`, or -1.
long windowPid(Display* display, Window window);

// Waits for a top-level window of `pid` to be mapped; returns it, or 0 after `timeoutMs`. The
// display must select SubstructureNotify on its root before the program starts.
Window waitForMap(Display* display, long long pid, int timeoutMs);
