// Orders (seek, quit) are taken between two decoded chunks; a queue reset cuts a blocked push
// short.
#include "DecoderThread.h"

namespace audio {

DecoderThread::DecoderThread(SampleQueue& queue, std::unique_ptr<MediaSource> source)
    : queue_(queue), source_(std::move(source)) {
    thread_ = std::thread([this] { run(); });
}

DecoderThread::~DecoderThread() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    queue_.interrupt();
    thread_.join();
}

void DecoderThread::seek(qint64 frame) {
    {
        std::lock_guard lock(mutex_);
        orderedFrame_ = frame;
        // The queue takes the new stretch before the thread can see the order: else the thread's
        // first frames from the new place could come while the queue still waits for the old
        // stretch, be refused as stale and lost, and the sound begin late.
        queue_.reset(++orderedGeneration_);
    }
    wake_.notify_all();
}

void DecoderThread::run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        wake_.wait(lock, [&] { return quit_ || orderedGeneration_ != generation_ || !atEnd_; });
        if (quit_)
            break;
        if (orderedGeneration_ != generation_) {
            generation_ = orderedGeneration_;
            const qint64 frame = orderedFrame_;
            lock.unlock();
            source_->seek(frame);
            lock.lock();
            atEnd_ = false;
            continue;
        }
        const quint64 generation = generation_;
        lock.unlock();
        SampleBlock block;
        bool more = false;
        try {
            more = source_->read(block);
        } catch (const std::exception&) {
            // Memory ran out for this block (or the decoder failed): the media ends here rather
            // than the program.
            block.samples.clear();
        }
        if (block.frames() > 0)
            queue_.push(generation, block.samples.data(), block.frames());
        if (!more)
            queue_.markEnd(generation);
        lock.lock();
        if (!more && generation == generation_)
            atEnd_ = true;
    }
}

} // namespace audio
