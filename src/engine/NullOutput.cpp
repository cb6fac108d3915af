// The clock advances only over frames that were written, so an empty supply is a pause, not a skip.
#include "NullOutput.h"

#include <algorithm>
#include <chrono>

namespace audio {

NullOutput::NullOutput(double speed) : speed_(speed) {}

NullOutput::~NullOutput() {
    halt();
}

bool NullOutput::configure(int sampleRate) {
    // Stops any running thread first, so rate_ is not changed while run() reads it; a rate of 0 or
    // below reports failure.
    halt();
    rate_ = sampleRate;
    return sampleRate > 0;
}

void NullOutput::setTap(std::vector<float>* tap) {
    tap_ = tap;
}

void NullOutput::start(FrameSupply& supply) {
    halt();
    heard_ = 0;
    drained_ = false;
    written_ = 0;
    pending_.clear();
    stopping_ = false;
    // The supply is held by reference, so it must outlive the thread until the next halt().
    thread_ = std::thread([this, &supply] { run(&supply); });
}

qint64 NullOutput::halt() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    pending_.clear(); // written but never heard: dropped, like a flushed device buffer
    return heard_.load();
}

void NullOutput::run(FrameSupply* supply) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double clock = 0; // frames heard, with the fraction of the next one
    std::vector<float> chunk;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        const qint64 before = qint64(clock);
        // Clamping to written_ makes the clock stop when the supply runs dry; at 44100 Hz and
        // speed 1, 5 ms adds 220.5 frames.
        clock = std::min(clock + elapsed * rate_ * speed_, double(written_));
        const qint64 heardNow = qint64(clock) - before;
        if (heardNow > 0) {
            if (tap_)
                tap_->insert(tap_->end(), pending_.begin(), pending_.begin() + heardNow * 2);
            pending_.erase(pending_.begin(), pending_.begin() + heardNow * 2);
        }
        heard_ = qint64(clock);
        // Tops written_ up to bufferFrames() ahead of the clock: at 44100 Hz that is 1470 frames.
        const qint64 want = qint64(clock) + bufferFrames() - written_;
        if (want > 0) {
            chunk.resize(size_t(want) * 2);
            const qint64 got = supply->pull(chunk.data(), want);
            pending_.insert(pending_.end(), chunk.begin(), chunk.begin() + got * 2);
            written_ += got;
        }
        // Drained only once every written frame has been heard and the supply reports no more.
        drained_ = written_ == qint64(clock) && supply->exhausted();
        // Releases the mutex while waiting; halt()'s notify ends the wait early, otherwise the
        // loop ticks about every 5 ms.
        wake_.wait_for(lock, std::chrono::milliseconds(5));
    }
}

} // namespace audio
