// The clarity filters' fixtures, made by sox, and the level measures the tests use on them.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace fixtures {

// The rate of every clarity fixture.
constexpr int kClarityRate = 16000;
// The voice: four syllables of 0.7 s, each followed by 0.5 s of pause; a stretch in the second
// syllable and one in the pause after it.
constexpr double kSpeechFrom = 1.3, kSpeechSeconds = 0.5;
constexpr double kPauseFrom = 2.05, kPauseSeconds = 0.3;
// The length of every clarity fixture.
constexpr double kClaritySeconds = 4.8;

// Makes the fixture `name` in `dir` (kept there for the next call) and gives its path, empty when
// sox failed: "voice" (a soft voice of about -38 LUFS, syllables and pauses), "pinkVoice" and
// "brownVoice" (with that noise), "hum" (50 Hz), "stereo" (the voice left, pink noise right).
QString makeClarityFixture(const QTemporaryDir& dir, const QString& name);

// RMS of one channel of interleaved stereo over a stretch in seconds, in dB relative to full
// scale.
double rmsDb(const std::vector<float>& stereo, int rate, double from, double seconds,
             int channel = 0);

// Integrated loudness of the left channel by ffmpeg's EBU R 128 meter, in LUFS (0 when it
// cannot be measured): the voice is one channel, measured as the one channel it is.
double loudness(const QTemporaryDir& dir, const std::vector<float>& stereo, int rate);

} // namespace fixtures
