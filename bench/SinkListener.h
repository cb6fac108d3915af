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

private:
    QProcess parec_;
};
