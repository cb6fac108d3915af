// Start-up is timed to the X MapNotify of the program's window; the play button is clicked with
// XTest and the first sound is read from the null sink's monitor through parec.
#include "WindowFigures.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kMenuBar = 22;
constexpr int kPlayX = 162 + 15;
constexpr int kPlayY = kMenuBar + 124 + 15;
constexpr int kPauseX = 202 + 15;

long windowPid(Display* display, Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return -1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// Waits for a top-level window of `pid` to be mapped; returns it, or 0 after `timeoutMs`.
Window waitForMap(Display* display, qint64 pid, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && windowPid(display, event.xmap.window) == pid)
                return event.xmap.window;
        }
        QThread::usleep(200);
    }
    return 0;
}

void tapKey(Display* display, KeySym key) {
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

void clickAt(Display* display, Window window, int x, int y) {
    Window child;
    int rootX, rootY;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

// Keeps parec's pipe drained for `ms`, so that what it delivers next is current.
void drain(QProcess& parec, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        parec.waitForReadyRead(2);
        parec.readAll();
    }
}

// Milliseconds from now until parec delivers a block with sound in it.
double timeToSound(QProcess& parec, int timeoutMs, const std::function<void()>& trigger) {
    drain(parec, 50);
    QElapsedTimer clock;
    clock.start();
    trigger();
    while (clock.elapsed() < timeoutMs) {
        parec.waitForReadyRead(5);
        const QByteArray bytes = parec.readAll();
        const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size() / 2; ++i)
            if (std::abs(samples[i]) > 300)
                return clock.nsecsElapsed() / 1e6;
    }
    return -1;
}

} // namespace

WindowFigures measureWindowFigures(const QString& program, const QString& file) {
    WindowFigures figures;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return figures;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    std::vector<double> starts, sounds, keySounds;
    QProcess parec;
    parec.start("parec",
                {"--latency-msec=5", "-d", qEnvironmentVariable("HORCH_TEST_SINK") + ".monitor",
                 "--format=s16le", "--channels=1", "--rate=44100", "--raw"});
    parec.waitForStarted();
    for (int run = 0; run < 5; ++run) {
        QProcess horch;
        QElapsedTimer clock;
        clock.start();
        horch.start(program, {file});
        horch.waitForStarted();
        const Window window = waitForMap(display, horch.processId(), 10000);
        if (!window)
            break;
        starts.push_back(clock.nsecsElapsed() / 1e6);
        drain(parec, 800); // let the file open and the sink settle
        for (int press = 0; press < 4; ++press) {
            const double ms =
                timeToSound(parec, 2000, [&] { clickAt(display, window, kPlayX, kPlayY); });
            if (ms >= 0)
                sounds.push_back(ms);
            if (qEnvironmentVariableIsSet("HORCH_BENCH_VERBOSE"))
                qInfo("run %d press %d: %.1f ms", run, press, ms);
            drain(parec, 300);
            clickAt(display, window, kPauseX, kPlayY);
            drain(parec, 400);
        }
        for (int press = 0; press < 4; ++press) {
            const double ms = timeToSound(parec, 2000, [&] { tapKey(display, XK_F4); });
            if (ms >= 0)
                keySounds.push_back(ms);
            drain(parec, 300);
            tapKey(display, XK_F3);
            drain(parec, 400);
        }
        horch.terminate();
        horch.waitForFinished(5000);
    }
    parec.terminate();
    parec.waitForFinished();
    XCloseDisplay(display);
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? -1.0 : v[v.size() / 2];
    };
    figures.startToWindowMs = median(starts);
    figures.playToSoundMedianMs = median(sounds);
    figures.playToSoundMaxMs =
        sounds.empty() ? -1 : *std::max_element(sounds.begin(), sounds.end());
    figures.keyToSoundMedianMs = median(keySounds);
    figures.keyToSoundMaxMs =
        keySounds.empty() ? -1 : *std::max_element(keySounds.begin(), keySounds.end());
    return figures;
}
