// Small audio files made by the ffmpeg command-line tool, and a reference decode that shares no
// code with the player.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace fixtures {

struct Fixture {
    QString name; // for test data rows
    // ffmpeg output options; or "sox: ...", "oggenc: ...", "opusenc: ...", "lame: ..." for the
    // other encoders, which get a 16-bit WAV at `rate` and these options
    QString encode;
    QString extension; // ".wav", ".mp3", ".wma", ...
    int rate = 44100;
    bool exact = true; // false: compared within -40 dB instead of bit for bit
    // When set, a second, shorter part encoded with these options is joined on byte for byte, as
    // recorders that append and typists who join parts do.
    QString join = {};
    // When set, an ffmpeg audio filter the speech-like source goes through before the encoder.
    QString filter = {};
};

// The formats a dictation comes in; each a few seconds of speech-like sound.
const std::vector<Fixture>& standardFixtures();
// The other families the player admits, made with the encoders that make them in the wild.
const std::vector<Fixture>& familyFixtures();

// Makes the fixture's file in `dir` once and returns its path (empty on failure).
QString make(const QTemporaryDir& dir, const Fixture& fixture, double seconds = 6.0);
// The same in any folder, written under a temporary name first, so an interrupted run never
// leaves half a file (the benchmark keeps its hour-long files between runs). -1 waits as long as
// the encoder takes.
QString make(const QString& folder, const Fixture& fixture, double seconds, int timeoutMs = -1);

// The frames at which the parts of a joined fixture meet (none for a single file).
std::vector<qint64> joinFrames(const QString& path);

// Runs ffmpeg with the arguments; true on success. A timeout of -1 waits as long as it takes.
bool ffmpeg(const QStringList& arguments, int timeoutMs = 120000);

// The ffmpeg input of a voice-like mix at `rate`: a gliding tone with harmonics, pauses and noise.
QStringList speechLikeInput(int rate, double seconds);

// A continuous decode of the whole file with plain libavformat and libavcodec, channel 0 as float,
// handed to `sink` piece by piece; returns the number of frames. Like `ffmpeg -i F -c:a
// pcm_f32le`, the decoder knows the stream's time base and trims what the container says; AMR's
// pause frames keep their time as silence, as with `-af aresample=async=1`.
qint64 referenceDecode(const QString& path,
                       const std::function<void(const float* samples, int count)>& sink);
// The same, kept whole. A joined fixture's reference is each part decoded on its own, end to end.
std::vector<float> referenceDecode(const QString& path);

// A linear-phase low-pass (Blackman-windowed sinc, 255 taps) at `cutoff` times the rate, and a
// signal run through such taps (the part where they lie wholly on the signal).
std::vector<float> lowPassTaps(double cutoff);
std::vector<float> filtered(const std::vector<float>& signal, const std::vector<float>& taps);

// Largest difference in dB relative to full scale (-inf for identical).
double largestDifferenceDb(const float* a, const float* b, size_t count);

} // namespace fixtures
