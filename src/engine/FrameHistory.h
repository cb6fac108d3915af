// The last frames handed to the output, kept so that those a pause cut off can be sounded again.
#pragma once

#include <QtGlobal>
#include <vector>

namespace audio {

// Frames are numbered in the order they were recorded, from 0 after clear().
class FrameHistory {
public:
    void setCapacity(qint64 frames);
    void clear();
    void record(const float* frames, qint64 count);
    // The number the next recorded frame gets.
    qint64 end() const { return end_; }
    // True when frames `from` to end() are all still kept.
    bool holds(qint64 from) const;
    // Copies up to `maxFrames` kept frames from `from` on; returns how many.
    qint64 copy(qint64 from, float* dest, qint64 maxFrames) const;

private:
    std::vector<float> ring_; // interleaved stereo
    qint64 capacity_ = 0;
    qint64 end_ = 0;
};

} // namespace audio
