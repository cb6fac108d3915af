// A device-free output that keeps real time: frames are "heard" at the sample rate, with a small
// device buffer in front like a sound card has.
#pragma once

#include "AudioOutput.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace audio {

class NullOutput : public AudioOutput {
public:
    // `speed` > 1 lets tests run faster than real time; the sound is the same.
    explicit NullOutput(double speed = 1.0);
    ~NullOutput() override;

    bool configure(int sampleRate) override;
    void start(FrameSupply& supply) override;
    qint64 halt() override;
    qint64 heardFrames() const override { return heard_.load(); }
    bool drained() const override { return drained_.load(); }

    // Every heard frame is appended to `tap` (interleaved stereo); for tests and measurements.
    void setTap(std::vector<float>* tap);
    // The frames it keeps ahead of the listener, like a device buffer.
    qint64 bufferFrames() const { return rate_ / 30; }

private:
    void run(FrameSupply* supply);

    double speed_;
    int rate_ = 44100;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<qint64> heard_{0};
    std::atomic<bool> drained_{false};
    qint64 written_ = 0;
    std::vector<float>* tap_ = nullptr;
    std::vector<float> pending_; // written but not yet heard
};

} // namespace audio
