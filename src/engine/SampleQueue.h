// The decoded frames between the decoder thread and the output thread.
#pragma once

#include "AudioOutput.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace audio {

class SampleQueue : public FrameSupply {
public:
    explicit SampleQueue(qint64 capacityFrames = 0) { setCapacity(capacityFrames); }
    void setCapacity(qint64 frames);

    // Empties the queue for a new stretch of the media; pushes from older stretches are refused.
    void reset(quint64 generation);
    // Blocks while the queue is full; false when `generation` is no longer current.
    bool push(quint64 generation, const float* samples, qint64 frames);
    void markEnd(quint64 generation);
    // Wakes a blocked push so that its thread can look at new orders.
    void interrupt();

    qint64 pull(float* dest, qint64 maxFrames) override;
    bool exhausted() const override;
    qint64 buffered() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::vector<float> ring_;
    qint64 capacity_ = 0;
    qint64 head_ = 0; // frame index of the oldest frame in the ring
    qint64 count_ = 0;
    quint64 generation_ = 0;
    bool ended_ = false;
    bool interrupted_ = false;
};

} // namespace audio
