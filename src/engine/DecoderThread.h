// Keeps the sample queue filled from one media source, on a thread of its own.
#pragma once

#include "MediaSource.h"
#include "SampleQueue.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace audio {

class DecoderThread {
public:
    DecoderThread(SampleQueue& queue, std::unique_ptr<MediaSource> source);
    ~DecoderThread();
    DecoderThread(const DecoderThread&) = delete;
    DecoderThread& operator=(const DecoderThread&) = delete;

    // Empties the queue at once and refills it from `frame` on; returns at once.
    void seek(qint64 frame);
    // Where the source found the usable file to end early; -1 while it has not.
    qint64 cutFrame() const { return source_->cutFrame(); }

private:
    void run();

    SampleQueue& queue_;
    std::unique_ptr<MediaSource> source_;
    std::mutex mutex_;
    std::condition_variable wake_;
    quint64 generation_ = 0;
    quint64 orderedGeneration_ = 0;
    qint64 orderedFrame_ = 0;
    bool atEnd_ = true;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace audio
