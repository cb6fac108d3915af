// Switching is done by the output thread at its next pull, so the filters are only ever touched
// by one thread. A switch builds the new chain and primes it from the kept inner frames, then
// crossfades over a few ms from the old chain's sound to the new one: no click, no gap, and the
// frame count runs on unchanged.
#include "ClarityStage.h"

#include "FilterLibrary.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

constexpr qint64 kFeedFrames = 1024;
constexpr int kFadeMs = 10;
// The priming, a grid step and the level filter's look-ahead, with room for what the queue and
// the output hold.
constexpr int kHistoryMs = 2000;

} // namespace

void ClarityStage::setSampleRate(int rate) {
    rate_ = rate;
    historyFrames_ = qint64(rate) * kHistoryMs / 1000;
    history_.setCapacity(historyFrames_);
    feed_.assign(size_t(kFeedFrames) * 2, 0.0f);
    fadeFrames_ = qint64(rate) * kFadeMs / 1000;
    restart(0);
}

qint64 ClarityStage::primeStart(qint64 frame, qint64 floor) const {
    // The level filter's frames are rounded to an even count; its state lines up only on them.
    const qint64 frames = std::llround(rate_ * (kGridMs / 1000.0));
    const qint64 grid = std::max<qint64>(2, frames + frames % 2);
    const qint64 wanted = frame - qint64(rate_) * kPrimeMs / 1000;
    const qint64 aligned = wanted <= 0 ? 0 : wanted / grid * grid;
    return std::clamp(aligned, std::min(floor, frame), frame);
}

std::unique_ptr<ClarityChain> ClarityStage::makeChain(ClaritySettings settings,
                                                      qint64 origin) const {
    return std::make_unique<ClarityChain>(settings.anyOn() ? FilterLibrary::loaded() : nullptr,
                                          rate_, settings, origin);
}

qint64 ClarityStage::restart(qint64 frame) {
    applied_ = settings();
    const bool filtering = applied_.anyOn() && FilterLibrary::loaded();
    const qint64 from = filtering ? primeStart(frame, 0) : frame;
    inFrame_ = from;
    outFrame_ = frame;
    historyOrigin_ = from;
    history_.clear();
    finished_ = false;
    fading_.reset();
    current_ = makeChain(applied_, from);
    return from;
}

void ClarityStage::applyWantedSettings() {
    const ClaritySettings wanted = settings();
    if (wanted == applied_)
        return;
    applied_ = wanted;
    const qint64 forgotten = history_.end() - std::min(history_.end(), historyFrames_);
    const qint64 oldest = historyOrigin_ + forgotten;
    const qint64 origin = wanted.anyOn() ? primeStart(outFrame_, oldest) : outFrame_;
    std::unique_ptr<ClarityChain> next = makeChain(wanted, origin);
    std::vector<float> primed(size_t(kFeedFrames) * 2);
    for (qint64 frame = origin; frame < inFrame_;) {
        const qint64 got = history_.copy(frame - historyOrigin_, primed.data(),
                                         std::min<qint64>(kFeedFrames, inFrame_ - frame));
        if (got <= 0)
            break;
        next->feed(primed.data(), got);
        frame += got;
    }
    if (finished_)
        next->finish();
    fading_ = std::move(current_);
    current_ = std::move(next);
    fadeStart_ = outFrame_;
}

bool ClarityStage::feedMore() {
    if (finished_)
        return false;
    const qint64 got = inner_.pull(feed_.data(), kFeedFrames);
    if (got <= 0) {
        if (!inner_.exhausted())
            return false;
        finished_ = true;
        current_->finish();
        if (fading_)
            fading_->finish();
        return true;
    }
    history_.record(feed_.data(), got);
    current_->feed(feed_.data(), got);
    if (fading_)
        fading_->feed(feed_.data(), got);
    inFrame_ += got;
    return true;
}

void ClarityStage::crossfade(float* dest, qint64 count) {
    std::vector<float> old(size_t(count) * 2);
    fading_->take(outFrame_, old.data(), count);
    for (qint64 i = 0; i < count; ++i) {
        const float share = float(outFrame_ + i - fadeStart_ + 1) / float(fadeFrames_ + 1);
        for (int c = 0; c < 2; ++c) {
            float& sample = dest[i * 2 + c];
            sample = sample * share + old[size_t(i) * 2 + c] * (1.0f - share);
        }
    }
    if (outFrame_ + count >= fadeStart_ + fadeFrames_)
        fading_.reset();
}

qint64 ClarityStage::pull(float* dest, qint64 maxFrames) {
    applyWantedSettings();
    qint64 done = 0;
    while (done < maxFrames) {
        qint64 ready = current_->end() - outFrame_;
        if (fading_)
            ready = std::min(ready, fading_->end() - outFrame_);
        if (ready <= 0) {
            if (!feedMore())
                break;
            continue;
        }
        qint64 count = std::min(ready, maxFrames - done);
        if (fading_)
            count = std::min(count, fadeStart_ + fadeFrames_ - outFrame_);
        float* out = dest + done * 2;
        current_->take(outFrame_, out, count);
        if (fading_)
            crossfade(out, count);
        outFrame_ += count;
        done += count;
    }
    return done;
}

bool ClarityStage::exhausted() const {
    return finished_ && outFrame_ >= current_->end() && (!fading_ || outFrame_ >= fading_->end());
}

} // namespace audio
