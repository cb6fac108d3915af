// Pause is "halt the output, count what was heard, refill from exactly there": so pause and
// resume neither lose nor repeat a sample, and every entry goes through the same exact seek.
// A stretched stretch of the media goes on across pauses instead: the stretcher keeps its state,
// the frames the pause cut off are sounded again, and the decoder refills from where the
// stretcher's input ended, so the sound after a pause is the sound without one.
// A sound server that goes away is noticed on the output's thread and taken up on the player's
// own: it pauses as at a stop, and a later play press reconnects.
#include "AudioPlayer.h"

#include "FilterLibrary.h"
#include "NullOutput.h"

#include <QMetaObject>
#include <algorithm>

namespace audio {
namespace {

// At least what the output asks for at a time, so one request is met in one go.
constexpr int kQueueMs = 1000;
// A change made while playing is heard within this.
constexpr int kChangeHeardMs = 100;

} // namespace

AudioPlayer::AudioPlayer(std::unique_ptr<AudioOutput> output)
    : AudioPlayer(OutputChoice{std::move(output), OutputProblem::None, {}}) {}

AudioPlayer::AudioPlayer(OutputChoice choice)
    : output_(std::move(choice.output)), reconnect_(std::move(choice.reconnect)),
      standIn_(choice.problem == OutputProblem::NoSoundServer) {
    listenForLoss();
}

void AudioPlayer::listenForLoss() {
    const quint64 generation = ++outputGeneration_;
    output_->setLossNotice([this, generation] {
        QMetaObject::invokeMethod(
            &mailbox_, [this, generation] { outputWentAway(generation); }, Qt::QueuedConnection);
    });
}

void AudioPlayer::outputWentAway(quint64 generation) {
    if (generation != outputGeneration_)
        return;
    Stop();
    markLost();
}

void AudioPlayer::markLost() {
    if (lost_)
        return;
    lost_ = true;
    QMetaObject::invokeMethod(
        &mailbox_,
        [this] {
            // A play press in between may have found a server again: then there is no news.
            if (lost_ && lostHandler_)
                lostHandler_();
        },
        Qt::QueuedConnection);
}

bool AudioPlayer::takeFreshOutput() {
    if (!reconnect_)
        return false;
    std::unique_ptr<AudioOutput> fresh = reconnect_();
    if (!fresh || (rate_ > 0 && !fresh->configure(rate_)))
        return false;
    output_ = std::move(fresh);
    listenForLoss();
    lost_ = false;
    standIn_ = false;
    return true;
}

AudioPlayer::~AudioPlayer() {
    Close();
}

void AudioPlayer::Open() {
    Close();
    if (fileName_.isEmpty())
        throw PlayerError("No file was named.");
    std::unique_ptr<MediaSource> source = probed_.take(fileName_);
    if (!source)
        source = openMediaSource(fileName_);
    // Without a server the file still opens, on a silent stand-in that no play press sounds.
    if (output_->lost() && !takeFreshOutput()) {
        markLost();
        output_ = std::make_unique<NullOutput>();
        listenForLoss();
    }
    if (!output_->configure(source->sampleRate()))
        throw PlayerError("The sound output does not accept this file's sample rate.");
    rate_ = source->sampleRate();
    lengthFrames_ = source->lengthFrames();
    queue_.setCapacity(qint64(rate_) * kQueueMs / 1000);
    clarity_.setSampleRate(rate_);
    tempo_.setSampleRate(rate_);
    decoder_ = std::make_unique<DecoderThread>(queue_, std::move(source));
    restartAt(0);
}

void AudioPlayer::probe(const QString& path) const {
    forgetProbe(); // one long file's index at a time
    probed_.keep(path, openMediaSource(path));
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
    heardBefore_ = 0;
}

void AudioPlayer::Play() {
    if (!decoder_ || playing_ || positionFrames() >= lengthFrames_ ||
        (cutFrame() >= 0 && positionFrames() >= cutFrame()))
        return;
    if ((lost_ || standIn_ || output_->lost()) && !takeFreshOutput()) {
        if (output_->lost())
            markLost();
        if (lost_)
            return;
    }
    output_->start(volume_);
    playing_ = true;
}

void AudioPlayer::Stop() {
    if (!playing_)
        return;
    heardBefore_ += output_->halt();
    playing_ = false;
    const qint64 heard = output_->drained()
                             ? std::max(endFrames(), std::min(base_, lengthFrames_))
                             : std::min(base_ + tempo_.mediaFrames(heardBefore_), lengthFrames_);
    // Back at 100 % the next play is unstretched again.
    const bool goOn = heard < lengthFrames_ && tempo_.stretching() &&
                      tempo_.tempo() != kNormalTempo && tempo_.resumeFrom(heardBefore_);
    if (goOn)
        refillFrom(base_ + tempo_.consumed());
    else
        restartAt(heard);
}

void AudioPlayer::restartAt(qint64 frame) {
    base_ = std::clamp<qint64>(frame, 0, lengthFrames_);
    heardBefore_ = 0;
    tempo_.restart();
    refillFrom(base_);
}

void AudioPlayer::refillFrom(qint64 frame) {
    decoder_->seek(clarity_.restart(frame));
}

void AudioPlayer::changeWhilePlaying(const std::function<void()>& change) {
    const bool refill = playing_ && output_->latencyMs() > kChangeHeardMs;
    if (refill)
        Stop();
    change();
    if (refill)
        Play();
}

void AudioPlayer::setVolume(OutputVolume volume) {
    const OutputVolume before = volume_.volume();
    if (volume.left == before.left && volume.right == before.right)
        return;
    changeWhilePlaying([&] { volume_.setVolume(volume); });
}

bool AudioPlayer::setClarity(ClaritySettings settings, QString* why) {
    // The filters' library is loaded at the first switch-on, never at the start.
    const bool usable = !settings.anyOn() || FilterLibrary::load(why);
    if (!usable)
        settings = {};
    const ClaritySettings before = clarity_.settings();
    if (settings == before)
        return usable;
    changeWhilePlaying([&] {
        clarity_.setSettings(settings);
        // While paused, the next play is filtered from its first frame, primed as after a jump.
        if (decoder_ && !playing_)
            restartAt(positionFrames());
    });
    return usable;
}

qint64 AudioPlayer::endFrames() const {
    const qint64 cut = cutFrame();
    return cut >= 0 ? std::min(cut, lengthFrames_) : lengthFrames_;
}

qint64 AudioPlayer::positionFrames() const {
    if (playing_ && output_->drained())
        return std::max(endFrames(), std::min(base_, lengthFrames_));
    const qint64 heard = heardBefore_ + (playing_ ? output_->heardFrames() : 0);
    return std::min(base_ + tempo_.mediaFrames(heard), lengthFrames_);
}

void AudioPlayer::setPositionFrames(qint64 frame) {
    if (!decoder_)
        return;
    const bool wasPlaying = playing_;
    if (wasPlaying) {
        output_->halt();
        playing_ = false;
    }
    restartAt(frame);
    if (wasPlaying)
        Play();
}

void AudioPlayer::setTempo(int percent) {
    if (std::clamp(percent, kMinTempo, kMaxTempo) == tempo_.tempo())
        return;
    changeWhilePlaying([&] {
        tempo_.setTempo(percent);
        // While paused, the next play starts at the new tempo at once rather than after the
        // frames the stretcher still holds.
        if (decoder_ && !playing_)
            restartAt(positionFrames());
    });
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

qint64 AudioPlayer::usableEndMs() const {
    const qint64 cut = cutFrame();
    return cut >= 0 ? toMs(std::min(cut, lengthFrames_)) : -1;
}

void AudioPlayer::setPosition(qint64 ms) {
    // Rounded up, so that reading the position back gives the same milliseconds.
    const qint64 frame = ms <= 0 ? 0 : (ms * rate_ + 999) / 1000;
    setPositionFrames(frame);
}

} // namespace audio
