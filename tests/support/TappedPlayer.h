// A player on the null output, running faster than real time, that keeps every frame heard.
#pragma once

#include "engine/AudioPlayer.h"
#include "engine/NullOutput.h"

#include <QTest>
#include <vector>

constexpr double kFast = 8.0; // the null output's clock runs this much faster than real time

class TappedPlayer : public audio::AudioPlayer {
public:
    TappedPlayer() : TappedPlayer(new audio::NullOutput(kFast)) {}
    // The output thread writes into the tap until the output is halted.
    ~TappedPlayer() override { Close(); }

    audio::NullOutput& output() { return *output_; }
    // Everything heard so far, interleaved stereo; read only while paused.
    const std::vector<float>& tap() const { return tap_; }
    qint64 heardFrames() const { return qint64(tap_.size() / 2); }
    float heardAt(qint64 frame) const { return tap_[size_t(frame) * 2]; }

    // Plays until `frames` more output frames were heard (or the end came), then pauses.
    void playFor(qint64 frames) {
        Play();
        QTRY_VERIFY_WITH_TIMEOUT(output_->heardFrames() >= frames || output_->drained(), 10000);
        Stop();
    }

private:
    explicit TappedPlayer(audio::NullOutput* output)
        : audio::AudioPlayer(std::unique_ptr<audio::AudioOutput>(output)), output_(output) {
        output_->setTap(&tap_);
    }

    audio::NullOutput* output_;
    std::vector<float> tap_;
};
