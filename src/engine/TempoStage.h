// Plays the decoded frames slower or faster with their pitch kept, between the sample queue and
// the output, and keeps the map from output frames to media frames.
#pragma once

#include "AudioOutput.h"
#include "FrameHistory.h"
#include "Player.h"
#include "TempoMap.h"
#include "TimeStretcher.h"

#include <atomic>
#include <vector>

namespace audio {

// The frames of one stretch of the media (from restart() to the next) are numbered from 0 in the
// order they are handed out. At 100 % the inner frames pass untouched.
class TempoStage : public FrameSupply {
public:
    explicit TempoStage(FrameSupply& inner) : inner_(inner) {}

    // Any thread; held to kMinTempo..kMaxTempo; takes effect at the output's next pull.
    void setTempo(int percent);
    int tempo() const { return wanted_.load(); }

    // The rest is called only while the output is halted.
    void setSampleRate(int rate);
    // A new stretch begins with the inner supply's next frame, at the tempo set now.
    void restart();
    // The output was halted after `heard` frames of this stretch: the frames handed out after
    // those are handed out again first. False when they are no longer kept.
    bool resumeFrom(qint64 heard);
    // Frames taken from the inner supply in this stretch; after resumeFrom() the inner supply
    // must continue exactly there.
    qint64 consumed() const { return consumed_; }
    // False while this stretch has passed every frame untouched.
    bool stretching() const { return stretching_; }

    // Any thread: the media frames (from the start of this stretch) that its first
    // `outputFrames` output frames stand for.
    qint64 mediaFrames(qint64 outputFrames) const { return map_.mediaFrames(outputFrames); }

    qint64 pull(float* dest, qint64 maxFrames) override;
    bool exhausted() const override;

private:
    void applyWantedTempo();
    qint64 pullUnstretched(float* dest, qint64 maxFrames);
    qint64 pullStretched(float* dest, qint64 maxFrames);

    FrameSupply& inner_;
    TimeStretcher stretcher_;
    TempoMap map_;
    FrameHistory history_; // every frame handed out, numbered from the restart
    std::vector<float> feed_;
    std::atomic<int> wanted_{kNormalTempo};
    int applied_ = kNormalTempo;
    bool stretching_ = false;
    bool finished_ = false; // the end of the media went into the stretcher
    qint64 consumed_ = 0;
    qint64 next_ = 0; // number of the next frame to hand out; below history_.end() after a pause
};

} // namespace audio
