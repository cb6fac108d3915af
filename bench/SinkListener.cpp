// The pipe is read all the time: a full pipe would hold parec back and make its sound late.
#include "SinkListener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>

namespace {

constexpr int kSoundThreshold = 300; // of 32767: well above the sink's rounding noise

} // namespace

SinkListener::SinkListener() {
    parec_.start(QStringLiteral("parec"),
                 {"--latency-msec=5", "-d", qEnvironmentVariable("HORCH_TEST_SINK") + ".monitor",
                  "--format=s16le", "--channels=1", "--rate=44100", "--raw"});
    parec_.waitForStarted();
}

SinkListener::~SinkListener() {
    parec_.terminate();
    parec_.waitForFinished();
}

void SinkListener::idle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        parec_.waitForReadyRead(2);
        parec_.readAll();
    }
}

double SinkListener::msUntilSound(const std::function<void()>& trigger, int timeoutMs) {
    idle(50);
    QElapsedTimer clock;
    clock.start();
    trigger();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        parec_.waitForReadyRead(1);
        const QByteArray bytes = parec_.readAll();
        const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size() / 2; ++i)
            if (std::abs(samples[i]) > kSoundThreshold)
                return clock.nsecsElapsed() / 1e6;
    }
    return -1;
}
