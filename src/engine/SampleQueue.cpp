// A ring of stereo frames with one writer and one reader.
#include "SampleQueue.h"

#include <algorithm>

namespace audio {

void SampleQueue::setCapacity(qint64 frames) {
    std::lock_guard lock(mutex_);
    // Never below one frame, so the modulo in push() and pull() cannot divide by zero; each frame
    // takes two floats in `ring_`.
    capacity_ = std::max<qint64>(frames, 1);
    ring_.assign(size_t(capacity_) * 2, 0.0f);
    head_ = count_ = 0;
}

void SampleQueue::reset(quint64 generation) {
    std::lock_guard lock(mutex_);
    generation_ = generation;
    head_ = count_ = 0;
    ended_ = false;
    // An interrupt meant for the pushes of the old stretch must not refuse the first push of
    // this one.
    interrupted_ = false;
    // Wakes pushes still waiting with an old generation so that they return false.
    room_.notify_all();
}

void SampleQueue::interrupt() {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    room_.notify_all();
}

bool SampleQueue::push(quint64 generation, const float* samples, qint64 frames) {
    std::unique_lock lock(mutex_);
    while (frames > 0) {
        room_.wait(lock,
                   [&] { return count_ < capacity_ || generation != generation_ || interrupted_; });
        if (generation != generation_ || interrupted_) {
            // One interrupt refuses only the push that sees it; the next push waits normally.
            interrupted_ = false;
            return false;
        }
        // For example, capacity 8, head 6 and count 3 give tail 1.
        const qint64 tail = (head_ + count_) % capacity_;
        // Copies only up to the free room and up to the ring's end; a wrapped write takes a second
        // pass.
        const qint64 n = std::min({frames, capacity_ - count_, capacity_ - tail});
        std::copy(samples, samples + n * 2, ring_.begin() + tail * 2);
        samples += n * 2;
        frames -= n;
        count_ += n;
    }
    return true;
}

void SampleQueue::markEnd(quint64 generation) {
    std::lock_guard lock(mutex_);
    // An end marked by an older stretch is ignored.
    if (generation == generation_)
        ended_ = true;
}

qint64 SampleQueue::pull(float* dest, qint64 maxFrames) {
    std::lock_guard lock(mutex_);
    qint64 done = 0;
    while (done < maxFrames && count_ > 0) {
        const qint64 n = std::min({maxFrames - done, count_, capacity_ - head_});
        std::copy(ring_.begin() + head_ * 2, ring_.begin() + (head_ + n) * 2, dest + done * 2);
        head_ = (head_ + n) % capacity_;
        count_ -= n;
        done += n;
    }
    // Only a pull that made room wakes a waiting push.
    if (done > 0)
        room_.notify_all();
    return done;
}

bool SampleQueue::exhausted() const {
    std::lock_guard lock(mutex_);
    return ended_ && count_ == 0;
}

qint64 SampleQueue::buffered() const {
    std::lock_guard lock(mutex_);
    return count_;
}

} // namespace audio
