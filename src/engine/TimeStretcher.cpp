// Speech settings instead of the library's automatic ones: at slow tempos the automatic
// sequences grow to 90 ms and more, which smears syllables and delays a tempo change by as much.
#include "TimeStretcher.h"

#include <SoundTouch.h>

namespace audio {
namespace {

constexpr int kChannels = 2;
constexpr int kSequenceMs = 40;
constexpr int kSeekWindowMs = 15;
constexpr int kOverlapMs = 8;

} // namespace

TimeStretcher::TimeStretcher() : engine_(std::make_unique<soundtouch::SoundTouch>()) {
    engine_->setChannels(kChannels);
    // The rate stays 1, so there is nothing to filter; the filter would only delay and dull.
    engine_->setSetting(SETTING_USE_AA_FILTER, 0);
    engine_->setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
    engine_->setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
    engine_->setSetting(SETTING_OVERLAP_MS, kOverlapMs);
}

TimeStretcher::~TimeStretcher() = default;

void TimeStretcher::setSampleRate(int rate) {
    engine_->setSampleRate(uint(rate));
    engine_->clear();
}

void TimeStretcher::setTempo(double tempo) {
    engine_->setTempo(tempo);
}

void TimeStretcher::clear() {
    engine_->clear();
}

void TimeStretcher::put(const float* frames, qint64 count) {
    engine_->putSamples(frames, uint(count));
}

void TimeStretcher::finish() {
    engine_->flush();
}

qint64 TimeStretcher::ready() const {
    return engine_->numSamples();
}

qint64 TimeStretcher::take(float* dest, qint64 maxFrames) {
    return engine_->receiveSamples(dest, uint(maxFrames));
}

} // namespace audio
