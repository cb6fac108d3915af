// Start-up is timed to the X MapNotify of the program's window; the play button is clicked with
// XTest and the first sound is read from the null sink's monitor through parec.
#include "WindowFigures.h"

#include "SinkListener.h"
#include "XWindows.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Points in the window's own coordinates: the play and pause points share one row, below the menu
// bar's height.
constexpr int kMenuBar = 22;
constexpr int kPlayX = 162 + 15;
constexpr int kPlayY = kMenuBar + 124 + 15;
constexpr int kPauseX = 202 + 15;

void tapKey(Display* display, KeySym key) {
    const KeyCode code = XKeysymToKeycode(display, key);
    // Press and release with no delay; XFlush sends both at once, because the timed wait starts
    // right after the call.
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

void clickAt(Display* display, Window window, int x, int y) {
    Window child;
    int rootX, rootY;
    // XTest moves the pointer in root coordinates, so the window-relative point is translated
    // first; screen -1 means the current screen.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    // Button 1, pressed and released at the translated point.
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

} // namespace

WindowFigures measureWindowFigures(const QString& program, const QString& file) {
    WindowFigures figures;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return figures;
    // Selecting SubstructureNotify on the root lets MapNotify events for top-level windows reach
    // this connection, which waitForMap needs.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    std::vector<double> starts, sounds, keySounds;
    SinkListener sink;
    // Five starts; a window that does not map within 10 s ends all runs, and the figures gathered
    // so far are kept.
    for (int run = 0; run < 5; ++run) {
        QProcess horch;
        QElapsedTimer clock;
        clock.start();
        horch.start(program, {file});
        horch.waitForStarted();
        const Window window = waitForMap(display, horch.processId(), 10000);
        if (!window)
            break;
        // Measured from just before the process start to the map.
        starts.push_back(clock.nsecsElapsed() / 1e6);
        sink.idle(800); // let the file open and the sink settle
        // Four play clicks per run, each timed to first sound, then a pause click 300 ms later and
        // 400 ms of quiet before the next one.
        for (int press = 0; press < 4; ++press) {
            const double ms = sink.msUntilSound([&] { clickAt(display, window, kPlayX, kPlayY); });
            if (ms >= 0)
                sounds.push_back(ms);
            if (qEnvironmentVariableIsSet("HORCH_BENCH_VERBOSE"))
                qInfo("run %d press %d: %.1f ms", run, press, ms);
            sink.idle(300);
            clickAt(display, window, kPauseX, kPlayY);
            sink.idle(400);
        }
        for (int press = 0; press < 4; ++press) {
            // The same with keys: F4 is timed to sound, and F3 is pressed 300 ms later like the
            // pause click above.
            const double ms = sink.msUntilSound([&] { tapKey(display, XK_F4); });
            if (ms >= 0)
                keySounds.push_back(ms);
            sink.idle(300);
            tapKey(display, XK_F3);
            sink.idle(400);
        }
        // The program gets up to 5 s to exit after terminate before the next run starts it again.
        horch.terminate();
        horch.waitForFinished(5000);
    }
    XCloseDisplay(display);
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        // The upper median, or -1 with no values; e.g. 20 clicks give index 10.
        return v.empty() ? -1.0 : v[v.size() / 2];
    };
    figures.startToWindowMs = median(starts);
    figures.playToSoundMedianMs = median(sounds);
    // -1 when no click was heard.
    figures.playToSoundMaxMs =
        sounds.empty() ? -1 : *std::max_element(sounds.begin(), sounds.end());
    figures.keyToSoundMedianMs = median(keySounds);
    figures.keyToSoundMaxMs =
        keySounds.empty() ? -1 : *std::max_element(keySounds.begin(), keySounds.end());
    return figures;
}
