// Records what the test sound server's null sink plays, through its monitor source.
#pragma once

#include <QProcess>
#include <QString>
#include <vector>

namespace fixtures {

class SinkRecorder {
public:
    // The sink of the test environment, or empty when the tests run without one.
    static QString testSink();

    // Starts recording stereo float at `rate`; false when parec does not start.
    bool start(int rate);
    // Stops and returns the interleaved stereo samples recorded.
    std::vector<float> stop();

private:
    QProcess parec_;
};

// The frame offset in `recorded` (interleaved stereo) where `reference` (mono) begins, found on
// the first loud stretch of the reference; -1 when it is not there.
qint64 findInRecording(const std::vector<float>& recorded, const std::vector<float>& reference);

// Root mean square of the left channel over [from, to) frames.
double rms(const std::vector<float>& recorded, qint64 from, qint64 to);

// The first 10 ms window from `from` on that is clearly loud; the recording's end when none is.
qint64 startOfSound(const std::vector<float>& recorded, qint64 from = 0);
// Where the sound ends: the first frame after its last window of 10 ms that is not silent. A busy
// machine may drop a few milliseconds while playing; only the end counts for this.
qint64 endOfSound(const std::vector<float>& recorded, qint64 from);

} // namespace fixtures
