// Pause is "halt the output, count what was heard, refill from exactly there": so pause and
// resume neither lose nor repeat a sample, and every entry goes through the same exact seek.
#include "AudioPlayer.h"

#include <algorithm>

namespace audio {
namespace {

constexpr int kQueueMs = 500;

} // namespace

AudioPlayer::AudioPlayer(std::unique_ptr<AudioOutput> output) : output_(std::move(output)) {}

AudioPlayer::~AudioPlayer() {
    Close();
}

void AudioPlayer::Open() {
    Close();
    if (fileName_.isEmpty())
        throw PlayerError("No file was named.");
    std::unique_ptr<MediaSource> source = openMediaSource(fileName_);
    if (!output_->configure(source->sampleRate()))
        throw PlayerError("The sound output does not accept this file's sample rate.");
    rate_ = source->sampleRate();
    lengthFrames_ = source->lengthFrames();
    queue_.setCapacity(qint64(rate_) * kQueueMs / 1000);
    decoder_ = std::make_unique<DecoderThread>(queue_, std::move(source));
    base_ = 0;
    decoder_->seek(0);
}

void AudioPlayer::Close() {
    if (!decoder_)
        return;
    output_->halt();
    playing_ = false;
    decoder_.reset();
    rate_ = 0;
    lengthFrames_ = 0;
    base_ = 0;
}

void AudioPlayer::Play() {
    if (!decoder_ || playing_ || base_ >= lengthFrames_)
        return;
    output_->start(volume_);
    playing_ = true;
}

void AudioPlayer::Stop() {
    if (!playing_)
        return;
    const qint64 heard = output_->halt();
    playing_ = false;
    base_ = std::min(base_ + heard, lengthFrames_);
    decoder_->seek(base_);
}

qint64 AudioPlayer::positionFrames() const {
    if (!playing_)
        return base_;
    if (output_->drained())
        return lengthFrames_;
    return std::min(base_ + output_->heardFrames(), lengthFrames_);
}

void AudioPlayer::setPositionFrames(qint64 frame) {
    if (!decoder_)
        return;
    const bool wasPlaying = playing_;
    if (wasPlaying) {
        output_->halt();
        playing_ = false;
    }
    base_ = std::clamp<qint64>(frame, 0, lengthFrames_);
    decoder_->seek(base_);
    if (wasPlaying)
        Play();
}

qint64 AudioPlayer::toMs(qint64 frames) const {
    return rate_ > 0 ? frames * 1000 / rate_ : 0;
}

qint64 AudioPlayer::Position() const {
    return toMs(positionFrames());
}

qint64 AudioPlayer::Length() const {
    return toMs(lengthFrames_);
}

void AudioPlayer::setPosition(qint64 ms) {
    // Rounded up, so that reading the position back gives the same milliseconds.
    const qint64 frame = ms <= 0 ? 0 : (ms * rate_ + 999) / 1000;
    setPositionFrames(frame);
}

} // namespace audio
