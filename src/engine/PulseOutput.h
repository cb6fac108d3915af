// Sound through the PulseAudio client API (served by PipeWire desktops too).
#pragma once

#include "AudioOutput.h"

#include <QByteArray>
#include <atomic>
#include <limits>
#include <optional>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;
struct pa_time_event;
struct pa_mainloop_api;
struct timeval;

namespace audio {

class PulseOutput : public AudioOutput {
public:
    ~PulseOutput() override;
    // Connects to `server` (empty: the default one); nullptr when none answers.
    static std::unique_ptr<PulseOutput> connect(const QByteArray& server = {});

    bool configure(int sampleRate) override;
    void start(FrameSupply& supply) override;
    qint64 halt() override;
    qint64 heardFrames() const override;
    bool drained() const override { return drained_.load(); }
    bool lost() const override { return lost_.load(); }
    int latencyMs() const override;
    void setLossNotice(std::function<void()> notice) override;

private:
    PulseOutput() = default;
    // Called with the main loop locked; writes at most `maxFrames`.
    void fill(qint64 maxFrames = std::numeric_limits<qint64>::max());
    void retryLater();
    // Asks the server how far it has played, and again after a growing interval while running.
    void askTiming();
    void waitFor(pa_operation* operation);
    qint64 unreadFrames() const;
    // Frames written but not heard yet; nothing when the server cannot tell.
    std::optional<qint64> queuedFrames() const;
    // Called with the main loop locked when the context or the stream fails or ends.
    void markLost();
    // Stops the retry timer and a pending drain.
    void cancelPending();
    void dropStream();

    static void onWrite(pa_stream*, size_t, void* self);
    static void onRetry(pa_mainloop_api*, pa_time_event*, const timeval*, void* self);
    static void onTimingDue(pa_mainloop_api*, pa_time_event*, const timeval*, void* self);
    static void onDrained(pa_stream*, int success, void* self);
    static void onState(pa_context*, void* self);
    static void onStreamState(pa_stream*, void* self);
    static void onOperationDone(pa_stream*, int, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* retry_ = nullptr;
    pa_time_event* timing_ = nullptr;
    int timingIntervalUs_ = 0;
    pa_operation* drain_ = nullptr;
    FrameSupply* supply_ = nullptr;
    int rate_ = 0;
    bool running_ = false;
    qint64 written_ = 0;
    std::atomic<bool> drained_{false};
    std::atomic<bool> lost_{false};
    bool closing_ = false;         // our own disconnect is no loss
    mutable qint64 lastHeard_ = 0; // the last position the server told, kept for a loss
    std::function<void()> lossNotice_;
};

} // namespace audio
