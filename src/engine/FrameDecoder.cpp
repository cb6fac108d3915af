// Wraps libavcodec and libswresample: packets in, stereo float chunks with their timestamps out.
#include "FrameDecoder.h"

#include "Player.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace audio {

FrameDecoder::FrameDecoder(const AVCodecParameters* parameters, int timeBaseNum, int timeBaseDen)
    : timeBaseNum_(timeBaseNum), timeBaseDen_(timeBaseDen) {
    // The parameters are copied and kept because reset() opens the decoder again from them.
    parameters_ = avcodec_parameters_alloc();
    frame_ = av_frame_alloc();
    // A throwing constructor runs no destructor, so both allocations are freed here by hand; these
    // free calls accept pointers that are still null.
    if (!parameters_ || !frame_ || avcodec_parameters_copy(parameters_, parameters) < 0) {
        avcodec_parameters_free(&parameters_);
        av_frame_free(&frame_);
        throw PlayerError("The audio decoder could not be started for this file.");
    }
    try {
        open();
    } catch (...) {
        avcodec_parameters_free(&parameters_);
        av_frame_free(&frame_);
        throw;
    }
    // The rate fixed at this first open; decode() keeps only frames at this rate.
    rate_ = context_->sample_rate;
}

FrameDecoder::~FrameDecoder() {
    swr_free(&resampler_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
    avcodec_parameters_free(&parameters_);
}

const AVCodec* decoderFor(int codecId) {
    const char* floatDecoder = codecId == AV_CODEC_ID_MP1   ? "mp1float"
                               : codecId == AV_CODEC_ID_MP2 ? "mp2float"
                                                            : nullptr;
    if (floatDecoder)
        if (const AVCodec* codec = avcodec_find_decoder_by_name(floatDecoder))
            return codec;
    return avcodec_find_decoder(AVCodecID(codecId));
}

void FrameDecoder::open() {
    const AVCodec* codec = decoderFor(parameters_->codec_id);
    if (!codec)
        throw PlayerError("There is no decoder for this kind of audio.");
    context_ = avcodec_alloc_context3(codec);
    if (!context_ || avcodec_parameters_to_context(context_, parameters_) < 0) {
        // On every failure the context is freed and left null before throwing.
        avcodec_free_context(&context_);
        throw PlayerError("The audio decoder could not be started for this file.");
    }
    // Set before avcodec_open2 so the decoder takes this time base into account.
    context_->pkt_timebase = AVRational{timeBaseNum_, timeBaseDen_};
    if (avcodec_open2(context_, codec, nullptr) < 0 || context_->sample_rate <= 0) {
        avcodec_free_context(&context_);
        throw PlayerError("The audio decoder could not be started for this file.");
    }
}

int FrameDecoder::sampleRate() const {
    return rate_;
}

void FrameDecoder::reset() {
    // If open() fails here, context_ stays null and every later decode() returns at once with
    // nothing.
    avcodec_free_context(&context_);
    try {
        open();
    } catch (const PlayerError&) {
        // It opened before with the same parameters; should it fail now, nothing decodes and
        // the source hands out silence.
    }
}

void FrameDecoder::decode(const AVPacket* packet, std::vector<DecodedChunk>& out) {
    // A rejected packet returns without receiving anything; a failed drain (null packet) still
    // goes on to collect the frames that remain.
    if (!context_ || (avcodec_send_packet(context_, packet) < 0 && packet))
        return;
    // Runs until the decoder wants more input, has run dry, or reports an error.
    while (avcodec_receive_frame(context_, frame_) == 0) {
        // A stretch at another rate cannot be sounded on this stream: it becomes a gap.
        if (frame_->nb_samples > 0 && frame_->sample_rate == rate_) {
            DecodedChunk chunk;
            chunk.pts = frame_->pts;
            convert(frame_, chunk);
            out.push_back(std::move(chunk));
        }
        // Unreferenced so frame_ can be reused for the next receive.
        av_frame_unref(frame_);
    }
}

void FrameDecoder::convert(const AVFrame* frame, DecodedChunk& chunk) {
    const int channels = frame->ch_layout.nb_channels;
    // Mono and stereo keep their channels through the sample-format conversion (the mixer would
    // scale a mono channel by -3 dB); more channels are mixed down to stereo.
    const int outChannels = channels == 1 ? 1 : 2;
    // Rebuilt only when the sample format or the channel count changes; the rate needs no check,
    // since only frames at rate_ reach here.
    if (!resampler_ || resamplerFormat_ != frame->format || resamplerChannels_ != channels) {
        swr_free(&resampler_);
        AVChannelLayout in;
        // For one or two channels the default layout stands in for the frame's own, so any
        // two-channel frame is taken as plain stereo; only above two does the frame's layout guide
        // the mixdown.
        av_channel_layout_default(&in, channels);
        if (channels > 2)
            av_channel_layout_copy(&in, &frame->ch_layout);
        AVChannelLayout out;
        av_channel_layout_default(&out, outChannels);
        // Input and output rates are equal: this converts the format and mixes channels, it does
        // not resample.
        const bool ready =
            swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_FLT, frame->sample_rate, &in,
                                AVSampleFormat(frame->format), frame->sample_rate, 0,
                                nullptr) >= 0 &&
            swr_init(resampler_) >= 0;
        av_channel_layout_uninit(&in);
        // Without a resampler the chunk is left with no samples.
        if (!ready) {
            swr_free(&resampler_);
            return;
        }
        resamplerFormat_ = frame->format;
        resamplerChannels_ = channels;
    }
    // Room for two floats per frame even for mono, so the mono output fits and can be spread in
    // place.
    chunk.samples.resize(size_t(frame->nb_samples) * 2);
    auto* outPlane = reinterpret_cast<uint8_t*>(chunk.samples.data());
    // A negative result (error) becomes zero frames.
    const int converted = std::max(0, swr_convert(resampler_, &outPlane, frame->nb_samples,
                                                  const_cast<const uint8_t**>(frame->extended_data),
                                                  frame->nb_samples));
    chunk.samples.resize(size_t(converted) * 2);
    // With 3 mono samples a,b,c: c goes to 4 and 5, b to 2 and 3, a to 0 and 1; each write lands
    // at or after the sample it copies, so no sample is overwritten before it is read.
    if (outChannels == 1) // spread in place from the back: sample i goes to 2i and 2i+1
        for (int i = converted - 1; i >= 0; --i)
            chunk.samples[size_t(i) * 2] = chunk.samples[size_t(i) * 2 + 1] =
                chunk.samples[size_t(i)];
}

} // namespace audio
