// One FFmpeg audio decoder whose output is converted to interleaved stereo float.
#pragma once

#include <QtGlobal>
#include <vector>

struct AVCodecContext;
struct AVCodecParameters;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace audio {

struct DecodedChunk {
    qint64 pts = 0; // the packet timestamp the decoder attached, in the packets' time base
    std::vector<float> samples; // interleaved stereo
    qint64 frames() const { return qint64(samples.size() / 2); }
};

class FrameDecoder {
public:
    // Throws PlayerError when there is no decoder for the stream.
    explicit FrameDecoder(const AVCodecParameters* parameters);
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    int sampleRate() const;
    // Forget all state (after a jump in the packet stream).
    void flush();
    // Feeds one packet (nullptr drains the decoder) and appends every frame it gives to `out`.
    // A packet the decoder rejects yields nothing; decoding goes on with the next one.
    void decode(const AVPacket* packet, std::vector<DecodedChunk>& out);

private:
    void convert(const AVFrame* frame, DecodedChunk& chunk);

    AVCodecContext* context_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVFrame* frame_ = nullptr;
    int resamplerFormat_ = -1;
    int resamplerChannels_ = 0;
};

} // namespace audio
