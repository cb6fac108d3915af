// A ring of stereo frames addressed by their running number.
#include "FrameHistory.h"

#include <algorithm>

namespace audio {

void FrameHistory::setCapacity(qint64 frames) {
    // At least 1, so the modulo in record() and copy() never divides by zero.
    capacity_ = std::max<qint64>(frames, 1);
    ring_.assign(size_t(capacity_) * 2, 0.0f);
    end_ = 0;
}

void FrameHistory::clear() {
    // The old frames stay in the ring but can no longer be reached: holds() refuses any number at
    // or past end_.
    end_ = 0;
}

void FrameHistory::record(const float* frames, qint64 count) {
    // Only the newest capacity_ frames can be kept.
    if (count > capacity_) {
        // Capacity 4, count 10: the oldest 6 frames are skipped but still counted in end_, so the
        // last 4 keep their numbers 6 to 9.
        frames += (count - capacity_) * 2;
        end_ += count - capacity_;
        count = capacity_;
    }
    // At most two passes: up to the ring's end, then from its start.
    while (count > 0) {
        const qint64 at = end_ % capacity_;
        const qint64 n = std::min(count, capacity_ - at);
        std::copy(frames, frames + n * 2, ring_.begin() + at * 2);
        frames += n * 2;
        count -= n;
        end_ += n;
    }
}

bool FrameHistory::holds(qint64 from) const {
    // from == end_ counts as held; it is an empty span.
    return from >= 0 && from <= end_ && end_ - from <= capacity_;
}

qint64 FrameHistory::copy(qint64 from, float* dest, qint64 maxFrames) const {
    if (!holds(from))
        return 0;
    qint64 done = 0;
    // Capacity 4, end_ 10, from 7: total 3; slot 3 gives one frame, then slots 0 and 1 give two.
    const qint64 total = std::min(maxFrames, end_ - from);
    while (done < total) {
        const qint64 at = (from + done) % capacity_;
        const qint64 n = std::min(total - done, capacity_ - at);
        std::copy(ring_.begin() + at * 2, ring_.begin() + (at + n) * 2, dest + done * 2);
        done += n;
    }
    return done;
}

} // namespace audio
