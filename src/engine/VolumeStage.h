// Applies the left and right output volume to the frames on their way to the device.
#pragma once

#include "AudioOutput.h"
#include "Player.h"

#include <atomic>

namespace audio {

class VolumeStage : public FrameSupply {
public:
    explicit VolumeStage(FrameSupply& inner) : inner_(inner) {}
    OutputVolume volume() const;
    void setVolume(OutputVolume volume);

    qint64 pull(float* dest, qint64 maxFrames) override;
    bool exhausted() const override { return inner_.exhausted(); }

private:
    FrameSupply& inner_;
    std::atomic<quint32> packed_{0xFFFFFFFFu}; // left in the low half, right in the high half
};

} // namespace audio
