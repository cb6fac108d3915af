// A threaded PulseAudio main loop pulls frames in its write callback; cork and flush pause at once.
// The stream holds about a second and asks for a quarter of it at a time, so this process wakes
// four times a second while playing. With the latency adjusted, the server splits the second
// between its device buffer and ours less twice the request: (1000 - 2 * 250) / 2 ms each, so its
// device thread wakes rarely too (a request of half the second would leave it none and make it
// spin). A play press writes a short first piece and uncorks at once; the rest follows from the
// retry. How far the server played is asked while playing only, as the library would ask on its
// own (soon after the start, then less and less often); its own asking goes on while paused too,
// and would wake this process for nothing.
#include "PulseOutput.h"

#include <algorithm>
#include <pulse/pulseaudio.h>
#include <vector>

namespace audio {
namespace {

constexpr int kTargetLatencyMs = 1000;
constexpr int kRequestMs = 250;
// What a play press writes before uncorking, and what the server waits for before it plays.
constexpr int kFirstPieceMs = 40;
constexpr int kRetryUs = 4000;
constexpr int kFirstTimingUs = 10000;
constexpr int kLongestTimingUs = 1500000;
constexpr int kFrameBytes = 2 * sizeof(float);

class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) {
        pa_threaded_mainloop_lock(loop_);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }

private:
    pa_threaded_mainloop* loop_;
};

} // namespace

std::unique_ptr<PulseOutput> PulseOutput::connect(const QByteArray& server) {
    std::unique_ptr<PulseOutput> out(new PulseOutput);
    out->loop_ = pa_threaded_mainloop_new();
    if (!out->loop_)
        return nullptr;
    out->context_ = pa_context_new(pa_threaded_mainloop_get_api(out->loop_), "Horchwerk");
    if (!out->context_)
        return nullptr;
    pa_context_set_state_callback(out->context_, &PulseOutput::onState, out.get());
    if (pa_context_connect(out->context_, server.isEmpty() ? nullptr : server.constData(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return nullptr;
    if (pa_threaded_mainloop_start(out->loop_) < 0)
        return nullptr;
    LoopLock lock(out->loop_);
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(out->context_);
        if (state == PA_CONTEXT_READY)
            return out;
        if (!PA_CONTEXT_IS_GOOD(state))
            break;
        pa_threaded_mainloop_wait(out->loop_);
    }
    return nullptr; // the destructor runs after the lock is released
}

PulseOutput::~PulseOutput() {
    if (!loop_)
        return;
    halt();
    {
        LoopLock lock(loop_);
        closing_ = true;
        dropStream();
        if (context_)
            pa_context_disconnect(context_);
    }
    pa_threaded_mainloop_stop(loop_);
    if (context_)
        pa_context_unref(context_);
    pa_threaded_mainloop_free(loop_);
}

void PulseOutput::setLossNotice(std::function<void()> notice) {
    LoopLock lock(loop_);
    lossNotice_ = std::move(notice);
}

void PulseOutput::markLost() {
    if (closing_ || lost_.exchange(true))
        return;
    if (lossNotice_)
        lossNotice_();
}

void PulseOutput::onState(pa_context* context, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED)
        out->markLost();
    pa_threaded_mainloop_signal(out->loop_, 0);
}

void PulseOutput::onStreamState(pa_stream* stream, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    // A stream the server refuses while it is being set up is no loss; one it ends while it
    // plays is.
    if (out->running_ && (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED))
        out->markLost();
    pa_threaded_mainloop_signal(out->loop_, 0);
}

void PulseOutput::onOperationDone(pa_stream*, int, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->loop_, 0);
}

void PulseOutput::waitFor(pa_operation* operation) {
    if (!operation)
        return;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(loop_);
    pa_operation_unref(operation);
}

void PulseOutput::cancelPending() {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    for (pa_time_event** event : {&retry_, &timing_})
        if (*event) {
            api->time_free(*event);
            *event = nullptr;
        }
    if (drain_) {
        pa_operation_cancel(drain_);
        pa_operation_unref(drain_);
        drain_ = nullptr;
    }
}

void PulseOutput::dropStream() {
    cancelPending();
    if (stream_) {
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
}

bool PulseOutput::configure(int sampleRate) {
    halt();
    LoopLock lock(loop_);
    if (stream_ && rate_ == sampleRate && pa_stream_get_state(stream_) == PA_STREAM_READY)
        return true;
    dropStream();
    rate_ = sampleRate;
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, uint32_t(sampleRate), 2};
    stream_ = pa_stream_new(context_, "Diktat", &spec, nullptr);
    if (!stream_)
        return false;
    pa_stream_set_state_callback(stream_, &PulseOutput::onStreamState, this);
    pa_stream_set_write_callback(stream_, &PulseOutput::onWrite, this);
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(kTargetLatencyMs * PA_USEC_PER_MSEC, &spec));
    attr.prebuf = uint32_t(pa_usec_to_bytes(kFirstPieceMs * PA_USEC_PER_MSEC, &spec));
    attr.minreq = uint32_t(pa_usec_to_bytes(kRequestMs * PA_USEC_PER_MSEC, &spec));
    attr.fragsize = uint32_t(-1);
    const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY |
                                         PA_STREAM_START_CORKED);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        dropStream();
        return false;
    }
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        if (state == PA_STREAM_READY)
            return true;
        if (!PA_STREAM_IS_GOOD(state)) {
            dropStream();
            return false;
        }
        pa_threaded_mainloop_wait(loop_);
    }
}

void PulseOutput::start(FrameSupply& supply) {
    halt();
    LoopLock lock(loop_);
    if (!stream_)
        return;
    supply_ = &supply;
    written_ = 0;
    lastHeard_ = 0;
    drained_ = false;
    running_ = true;
    fill(qint64(rate_) * kFirstPieceMs / 1000);
    pa_operation* op = pa_stream_cork(stream_, 0, nullptr, nullptr);
    if (op)
        pa_operation_unref(op);
    timingIntervalUs_ = kFirstTimingUs;
    askTiming();
}

void PulseOutput::askTiming() {
    if (!running_ || !stream_)
        return;
    pa_operation* op = pa_stream_update_timing_info(stream_, nullptr, nullptr);
    if (op)
        pa_operation_unref(op);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    struct timeval when;
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(timingIntervalUs_));
    if (timing_)
        api->time_restart(timing_, &when);
    else
        timing_ = api->time_new(api, &when, &PulseOutput::onTimingDue, this);
    timingIntervalUs_ = std::min(kLongestTimingUs, timingIntervalUs_ * 2);
}

void PulseOutput::onTimingDue(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    static_cast<PulseOutput*>(self)->askTiming();
}

int PulseOutput::latencyMs() const {
    return kTargetLatencyMs;
}

qint64 PulseOutput::halt() {
    if (!loop_)
        return 0;
    LoopLock lock(loop_);
    if (!running_)
        return 0;
    running_ = false;
    cancelPending();
    qint64 heard = written_;
    if (lost_) {
        heard = lastHeard_; // a server that is gone tells nothing more
    } else if (stream_) {
        waitFor(pa_stream_cork(stream_, 1, &PulseOutput::onOperationDone, this));
        waitFor(pa_stream_update_timing_info(stream_, &PulseOutput::onOperationDone, this));
        heard = std::clamp<qint64>(written_ - unreadFrames(), 0, written_);
        waitFor(pa_stream_flush(stream_, &PulseOutput::onOperationDone, this));
    }
    if (drained_)
        heard = written_;
    supply_ = nullptr;
    return heard;
}

std::optional<qint64> PulseOutput::queuedFrames() const {
    pa_usec_t latency = 0;
    int negative = 0;
    if (!stream_ || pa_stream_get_latency(stream_, &latency, &negative) < 0)
        return std::nullopt;
    return negative ? 0 : qint64(latency * rate_ / PA_USEC_PER_SEC);
}

qint64 PulseOutput::unreadFrames() const {
    const pa_timing_info* timing = stream_ ? pa_stream_get_timing_info(stream_) : nullptr;
    if (!timing || timing->write_index_corrupt || timing->read_index_corrupt ||
        timing->write_index < timing->read_index)
        return queuedFrames().value_or(0);
    return qint64(timing->write_index - timing->read_index) / kFrameBytes;
}

qint64 PulseOutput::heardFrames() const {
    LoopLock lock(loop_);
    if (!running_)
        return 0;
    if (drained_)
        return written_;
    if (lost_)
        return lastHeard_;
    const std::optional<qint64> queued = queuedFrames();
    const qint64 heard = std::clamp<qint64>(written_ - queued.value_or(0), 0, written_);
    if (queued)
        lastHeard_ = heard;
    return heard;
}

void PulseOutput::onWrite(pa_stream*, size_t, void* self) {
    static_cast<PulseOutput*>(self)->fill();
}

void PulseOutput::onRetry(pa_mainloop_api* api, pa_time_event* event, const struct timeval*,
                          void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    api->time_free(event);
    out->retry_ = nullptr;
    out->fill();
}

void PulseOutput::onDrained(pa_stream*, int success, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (out->drain_) {
        pa_operation_unref(out->drain_);
        out->drain_ = nullptr;
    }
    if (success && out->running_)
        out->drained_ = true;
}

void PulseOutput::retryLater() {
    if (retry_)
        return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    struct timeval when;
    pa_timeval_add(pa_gettimeofday(&when), kRetryUs);
    retry_ = api->time_new(api, &when, &PulseOutput::onRetry, this);
}

void PulseOutput::fill(qint64 maxFrames) {
    if (!running_ || !stream_ || !supply_)
        return;
    const size_t writable = pa_stream_writable_size(stream_);
    if (writable == size_t(-1))
        return;
    const qint64 want = std::min(qint64(writable / kFrameBytes), maxFrames);
    if (want == 0)
        return; // the server asks again when there is room
    // The server's memory blocks may be smaller than what it asks for.
    qint64 left = want;
    while (left > 0) {
        void* data = nullptr;
        size_t bytes = size_t(left) * kFrameBytes;
        if (pa_stream_begin_write(stream_, &data, &bytes) < 0 || !data)
            return;
        const qint64 room = qint64(bytes / kFrameBytes);
        const qint64 got = supply_->pull(static_cast<float*>(data), room);
        if (got > 0) {
            pa_stream_write(stream_, data, size_t(got) * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
            written_ += got;
            left -= got;
        } else {
            pa_stream_cancel_write(stream_);
        }
        if (got < room)
            break;
    }
    if (left == 0) {
        if (want < qint64(writable / kFrameBytes))
            retryLater(); // a first piece: the rest follows at once
        return;
    }
    if (supply_->exhausted()) {
        if (!drain_ && !drained_)
            drain_ = pa_stream_drain(stream_, &PulseOutput::onDrained, this);
    } else {
        retryLater(); // the decoder is behind: look again shortly instead of writing silence
    }
}

} // namespace audio
