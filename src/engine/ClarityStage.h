// Runs the decoded frames through the clarity filters between the sample queue and the tempo
// stage, frame for frame, so that every position downstream stays the media's own.
#pragma once

#include "AudioOutput.h"
#include "ClarityChain.h"
#include "ClaritySettings.h"
#include "FrameHistory.h"

#include <atomic>
#include <memory>
#include <vector>

namespace audio {

// After a restart the inner supply begins a little before the wanted frame (the priming), on a
// grid counted from the start of the media, so that the filters hold the same state there as in a
// continuous run and the frames from the wanted one on equal it: bit for bit where the rate is a
// multiple of 80 Hz (8, 16, 32, 48 kHz), within -40 dB at the others, where the noise filter's
// 12.5 ms blocks do not fall on the grid.
class ClarityStage : public FrameSupply {
public:
    explicit ClarityStage(FrameSupply& inner) : inner_(inner) {}

    // Any thread; the output's next pull switches over, with a short crossfade.
    void setSettings(ClaritySettings settings) { wanted_ = settings.packed(); }
    ClaritySettings settings() const { return ClaritySettings::unpacked(wanted_.load()); }

    // The frames priming begins before a wanted frame: at least this stretch, at most one grid
    // step more.
    static constexpr int kPrimeMs = 600;
    static constexpr int kGridMs = 100;

    // The rest is called only while the output is halted.
    void setSampleRate(int rate);
    // The next frame handed out is media frame `frame`; returns the media frame the inner supply
    // must begin with.
    qint64 restart(qint64 frame);

    qint64 pull(float* dest, qint64 maxFrames) override;
    bool exhausted() const override;

private:
    // The first frame a chain that must be exact from `frame` on takes, no earlier than `floor`.
    qint64 primeStart(qint64 frame, qint64 floor) const;
    std::unique_ptr<ClarityChain> makeChain(ClaritySettings settings, qint64 origin) const;
    void applyWantedSettings();
    // Takes more frames from the inner supply into the chains; false when none came.
    bool feedMore();
    void crossfade(float* dest, qint64 count);

    FrameSupply& inner_;
    std::atomic<quint32> wanted_{0};
    ClaritySettings applied_;
    int rate_ = 0;
    std::unique_ptr<ClarityChain> current_;
    std::unique_ptr<ClarityChain> fading_; // the chain before a switch, until the crossfade ends
    qint64 fadeStart_ = 0;
    qint64 fadeFrames_ = 0;
    FrameHistory history_; // the inner frames of this stretch, numbered from historyOrigin_
    qint64 historyOrigin_ = 0;
    qint64 historyFrames_ = 0;
    qint64 inFrame_ = 0;  // the media frame the inner supply gives next
    qint64 outFrame_ = 0; // the media frame handed out next
    bool finished_ = false;
    std::vector<float> feed_;
};

} // namespace audio
