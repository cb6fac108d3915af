// One FFmpeg audio decoder whose output is converted to interleaved stereo float.
#pragma once

#include <QtGlobal>
#include <vector>

struct AVCodec;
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

// The decoder for a codec (an AVCodecID). MPEG layers I and II are decoded in floating point:
// the fixed-point decoders carry their 16-bit rounding error from the start of the file on, so
// no decode that enters mid-file can match a continuous one bit for bit.
const AVCodec* decoderFor(int codecId);

class FrameDecoder {
public:
    // Throws PlayerError when there is no decoder for the stream. `timeBase` (num/den) is the
    // packets' time base: the decoder needs it to keep timestamps right where it trims samples.
    FrameDecoder(const AVCodecParameters* parameters, int timeBaseNum, int timeBaseDen);
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    int sampleRate() const;
    // Forgets all state (after a jump in the packet stream) by opening the decoder afresh: some
    // decoders (AMR) have no flush and would carry their state over.
    void reset();
    // Feeds one packet (nullptr drains the decoder) and appends every frame it gives to `out`.
    // A packet the decoder rejects yields nothing; decoding goes on with the next one.
    void decode(const AVPacket* packet, std::vector<DecodedChunk>& out);

private:
    void open();
    void convert(const AVFrame* frame, DecodedChunk& chunk);

    AVCodecParameters* parameters_ = nullptr;
    int timeBaseNum_ = 1;
    int timeBaseDen_ = 1;
    int rate_ = 0;
    AVCodecContext* context_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVFrame* frame_ = nullptr;
    int resamplerFormat_ = -1;
    int resamplerChannels_ = 0;
};

} // namespace audio
