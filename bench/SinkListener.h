// Listens to the test sound server's null sink through parec, to time when sound comes out.
#pragma once

#include <QProcess>
#include <functional>

class SinkListener {
public:
    // Starts recording the test sink's monitor with a few milliseconds of latency.
    SinkListener();
    ~SinkListener();

    // Reads and discards for `ms` while the event loop runs, so what comes next is current.
    void idle(int ms);
    // Runs `trigger`, then returns the milliseconds until a block with sound arrives (-1: none
    // within `timeoutMs`).
    double msUntilSound(const std::function<void()>& trigger, int timeoutMs = 2000);
    // Runs `trigger`, then returns the milliseconds until the first of `quietMs` without sound
    // arrives (-1: none within `timeoutMs`).
    double msUntilSilence(const std::function<void()>& trigger, int quietMs, int timeoutMs = 2000);

private:
    // Runs `trigger`, then hands each sample as it arrives to `found` with its arrival time in
    // ms until it says yes; that time, or -1 when `timeoutMs` passed first.
    double msUntil(const std::function<void()>& trigger,
                   const std::function<bool(qint16 sample, double ms)>& found, int timeoutMs);

    QProcess parec_;
};
