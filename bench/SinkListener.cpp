// The pipe is read all the time: a full pipe would hold parec back and make its sound late.
#include "SinkListener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>

namespace {

constexpr int kSoundThreshold = 300; // of 32767: well above the sink's rounding noise
// msUntilSilence turns milliseconds into sample counts with this rate.
constexpr int kRate = 44100;

} // namespace

SinkListener::SinkListener() {
    // Mono signed 16-bit little-endian raw samples, so every two bytes read are one sample.
    parec_.start(QStringLiteral("parec"),
                 {"--latency-msec=5", "-d", qEnvironmentVariable("HORCH_TEST_SINK") + ".monitor",
                  "--format=s16le", "--channels=1", "--rate=" + QString::number(kRate), "--raw"});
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
        // Events keep running so a program under test in this same process goes on working while
        // the bench waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        parec_.waitForReadyRead(2);
        parec_.readAll();
    }
}

double SinkListener::msUntil(const std::function<void()>& trigger,
                             const std::function<bool(qint16 sample, double ms)>& found,
                             int timeoutMs) {
    // Drains what was recorded before the trigger, so earlier sound cannot count.
    idle(50);
    QElapsedTimer clock;
    clock.start();
    trigger();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        parec_.waitForReadyRead(1);
        const QByteArray bytes = parec_.readAll();
        // Every sample of one read gets the same time, taken when the block is read, not when it
        // was recorded.
        const double ms = clock.nsecsElapsed() / 1e6;
        const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size() / 2; ++i)
            if (found(samples[i], ms))
                return ms;
    }
    return -1;
}

double SinkListener::msUntilSound(const std::function<void()>& trigger, int timeoutMs) {
    return msUntil(
        trigger, [](qint16 sample, double) { return std::abs(sample) > kSoundThreshold; },
        timeoutMs);
}

// The silence counts from its first sample: the block it completes in may come later.
double SinkListener::msUntilSilence(const std::function<void()>& trigger, int quietMs,
                                    int timeoutMs) {
    // For example, 200 ms at 44100 Hz gives 8820 samples.
    const qint64 quietSamples = qint64(kRate) * quietMs / 1000;
    qint64 quiet = 0;
    double quietSince = -1;
    const double at = msUntil(
        trigger,
        [&](qint16 sample, double ms) {
            // Any loud sample restarts the count, so a short dip in the sound does not end the
            // wait.
            if (std::abs(sample) > kSoundThreshold) {
                quiet = 0;
                return false;
            }
            // The read time of the run's first quiet sample is kept, not the run's end.
            if (quiet++ == 0)
                quietSince = ms;
            return quiet >= quietSamples;
        },
        timeoutMs);
    // -1 when no quiet run of full length came within the timeout.
    return at < 0 ? -1 : quietSince;
}
