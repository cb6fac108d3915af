// A tempo change is taken by the output thread at its next pull, so the stretcher is only ever
// touched by one thread. Frames already stretched at the old tempo still go out first and keep
// their place in the map; the new tempo counts from the first frame after them.
#include "TempoStage.h"

#include <algorithm>

namespace audio {
namespace {

// Small feeds keep the stretched frames waiting inside the stretcher below one sequence, which
// bounds how long a tempo change waits for them.
constexpr qint64 kFeedFrames = 256;
constexpr int kHistorySeconds = 1; // more than any output keeps queued

double ratio(int percent) {
    return percent / double(kNormalTempo);
}

} // namespace

void TempoStage::setTempo(int percent) {
    wanted_ = std::clamp(percent, kMinTempo, kMaxTempo);
}

void TempoStage::setSampleRate(int rate) {
    stretcher_.setSampleRate(rate);
    history_.setCapacity(qint64(rate) * kHistorySeconds);
    feed_.assign(size_t(kFeedFrames) * 2, 0.0f);
    restart();
}

void TempoStage::restart() {
    applied_ = wanted_.load();
    stretching_ = applied_ != kNormalTempo;
    finished_ = false;
    consumed_ = 0;
    next_ = 0;
    history_.clear();
    stretcher_.clear();
    stretcher_.setTempo(ratio(applied_));
    map_.reset(ratio(applied_));
}

bool TempoStage::resumeFrom(qint64 heard) {
    if (!history_.holds(heard))
        return false;
    next_ = heard;
    return true;
}

void TempoStage::applyWantedTempo() {
    const int wanted = wanted_.load();
    if (wanted == applied_)
        return;
    applied_ = wanted;
    if (!stretching_) {
        // The stretcher starts on the very next inner frame, so the sound runs on unbroken.
        stretching_ = true;
        finished_ = false;
        stretcher_.clear();
        stretcher_.setTempo(ratio(wanted));
        map_.change(history_.end(), ratio(wanted));
        return;
    }
    map_.change(history_.end() + stretcher_.ready(), ratio(wanted));
    stretcher_.setTempo(ratio(wanted));
}

qint64 TempoStage::pull(float* dest, qint64 maxFrames) {
    applyWantedTempo();
    qint64 done = 0;
    if (next_ < history_.end()) {
        done = history_.copy(next_, dest, maxFrames);
        next_ += done;
        if (done == maxFrames)
            return done;
    }
    float* fresh = dest + done * 2;
    const qint64 made = stretching_ ? pullStretched(fresh, maxFrames - done)
                                    : pullUnstretched(fresh, maxFrames - done);
    history_.record(fresh, made);
    next_ += made;
    return done + made;
}

qint64 TempoStage::pullUnstretched(float* dest, qint64 maxFrames) {
    const qint64 got = inner_.pull(dest, maxFrames);
    consumed_ += got;
    return got;
}

qint64 TempoStage::pullStretched(float* dest, qint64 maxFrames) {
    while (stretcher_.ready() < maxFrames && !finished_) {
        const qint64 got = inner_.pull(feed_.data(), kFeedFrames);
        if (got > 0) {
            stretcher_.put(feed_.data(), got);
            consumed_ += got;
        } else if (inner_.exhausted()) {
            stretcher_.finish();
            finished_ = true;
        } else {
            break; // the decoder is behind; the output asks again shortly
        }
    }
    return stretcher_.take(dest, maxFrames);
}

bool TempoStage::exhausted() const {
    if (next_ < history_.end())
        return false;
    return stretching_ ? finished_ && stretcher_.ready() == 0 : inner_.exhausted();
}

} // namespace audio
