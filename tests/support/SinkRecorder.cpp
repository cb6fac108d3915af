// parec with a 10 ms latency on the null sink's monitor: the sink was loaded without rewinds, so
// the monitor runs on when a stream starts.
#include "SinkRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace fixtures {

// Empty when HORCH_TEST_SINK is unset.
QString SinkRecorder::testSink() {
    return qEnvironmentVariable("HORCH_TEST_SINK");
}

bool SinkRecorder::start(int rate) {
    // Raw little-endian float32 stereo at `rate`, interleaved left, right.
    parec_.start(QStringLiteral("parec"),
                 {"--latency-msec=10", "-d", testSink() + ".monitor", "--format=float32le",
                  "--channels=2", QStringLiteral("--rate=%1").arg(rate), "--raw"});
    return parec_.waitForStarted(5000);
}

std::vector<float> SinkRecorder::stop() {
    parec_.terminate();
    parec_.waitForFinished(5000);
    const QByteArray bytes = parec_.readAllStandardOutput();
    // Rounds down to whole frames: 4100 bytes give 1025 floats, kept as 1024 (512 frames).
    std::vector<float> samples(size_t(bytes.size()) / sizeof(float) / 2 * 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

// Matches a mono `reference` against the recording's left channel. Leading samples below 0.1 are
// skipped (always leaving one 4096-sample window), then every offset's squared error is summed,
// stopping a sum early once it exceeds the best. With loud = 1000 and the best match at frame 5000
// it returns 4000, the frame where reference sample 0 falls.
qint64 findInRecording(const std::vector<float>& recorded, const std::vector<float>& reference) {
    const qint64 window = 4096;
    qint64 loud = 0;
    while (loud + window < qint64(reference.size()) && std::fabs(reference[size_t(loud)]) < 0.1f)
        ++loud;
    const qint64 frames = qint64(recorded.size() / 2);
    qint64 best = -1;
    double bestError = std::numeric_limits<double>::max();
    for (qint64 at = loud; at + window <= frames; ++at) {
        double error = 0;
        for (qint64 i = 0; i < window && error < bestError; ++i) {
            const double d = recorded[size_t(at + i) * 2] - reference[size_t(loud + i)];
            error += d * d;
        }
        if (error < bestError) {
            bestError = error;
            best = at - loud;
        }
    }
    // Up to the sink's 16-bit rounding the window must be the same sound.
    return bestError / window < 1e-6 ? best : -1;
}

// Left-channel RMS over frames [from, to); 0 for an empty range.
double rms(const std::vector<float>& recorded, qint64 from, qint64 to) {
    double sum = 0;
    for (qint64 i = from; i < to; ++i)
        sum += double(recorded[size_t(i) * 2]) * recorded[size_t(i) * 2];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

namespace {
constexpr qint64 kWindow = 441; // 10 ms at 44.1 kHz
}

// Steps in 10 ms windows (the last may be shorter) until one has an RMS of at least 1e-3; returns
// that window's start, or the frame count when none does.
qint64 startOfSound(const std::vector<float>& recorded, qint64 from) {
    const qint64 frames = qint64(recorded.size() / 2);
    qint64 at = from;
    while (at < frames && rms(recorded, at, std::min(at + kWindow, frames)) < 1e-3)
        at += kWindow;
    return std::min(at, frames);
}

// The end of the last full window whose RMS exceeds 1e-4, or `from` when none does; a trailing
// partial window is not looked at.
qint64 endOfSound(const std::vector<float>& recorded, qint64 from) {
    const qint64 frames = qint64(recorded.size() / 2);
    qint64 end = from;
    for (qint64 at = from; at + kWindow <= frames; at += kWindow)
        if (rms(recorded, at, at + kWindow) > 1e-4)
            end = at + kWindow;
    return end;
}

} // namespace fixtures
