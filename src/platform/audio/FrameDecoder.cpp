// Wraps libavcodec and libswresample: packets in, stereo float chunks with their timestamps out.
#include "FrameDecoder.h"

#include "Player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace audio {

// Looks up the decoder for the stream's codec, then allocates, fills and opens a context. On any
// failure both allocations are freed and PlayerError is thrown, so a built decoder always holds an
// open context and a frame.
FrameDecoder::FrameDecoder(const AVCodecParameters* parameters) {
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        throw PlayerError("There is no decoder for this kind of audio.");
    context_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    if (!context_ || !frame_ || avcodec_parameters_to_context(context_, parameters) < 0 ||
        avcodec_open2(context_, codec, nullptr) < 0) {
        avcodec_free_context(&context_);
        av_frame_free(&frame_);
        throw PlayerError("The audio decoder could not be started for this file.");
    }
}

// The resampler is still null if no frame was converted or its setup failed; swr_free accepts
// that.
FrameDecoder::~FrameDecoder() {
    swr_free(&resampler_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
}

int FrameDecoder::sampleRate() const { return context_->sample_rate; }

void FrameDecoder::flush() { avcodec_flush_buffers(context_); }

// A null packet asks the decoder to drain. A real packet it refuses yields nothing, but the drain
// goes on to collect the frames that remain, until receive reports it needs input or has ended.
void FrameDecoder::decode(const AVPacket* packet, std::vector<DecodedChunk>& out) {
    if (avcodec_send_packet(context_, packet) < 0 && packet)
        return;
    while (avcodec_receive_frame(context_, frame_) == 0) {
        // Empty frames and frames at another sample rate are dropped; the gap they leave in the
        // timestamps is what the reader fills with silence.
        if (frame_->nb_samples > 0 && frame_->sample_rate == context_->sample_rate) {
            DecodedChunk chunk;
            chunk.pts = frame_->pts;
            convert(frame_, chunk);
            out.push_back(std::move(chunk));
        }
        av_frame_unref(frame_);
    }
}

// The resampler is kept while format and channel count stay the same and rebuilt otherwise. Input
// and output rate are both the frame's, so it only turns layout and sample format into interleaved
// stereo float.
void FrameDecoder::convert(const AVFrame* frame, DecodedChunk& chunk) {
    const int channels = frame->ch_layout.nb_channels;
    if (!resampler_ || resamplerFormat_ != frame->format || resamplerChannels_ != channels) {
        swr_free(&resampler_);
        AVChannelLayout in;
        if (channels == 1 || channels == 2)
            av_channel_layout_default(&in, channels);
        else
            av_channel_layout_copy(&in, &frame->ch_layout);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // Mono is copied to both sides unchanged, so the output is the decoded sample itself.
        if (swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_FLT, frame->sample_rate, &in,
                                AVSampleFormat(frame->format), frame->sample_rate, 0,
                                nullptr) < 0 ||
            (channels == 1 && av_opt_set_double(resampler_, "center_mix_level", 1.0, 0) < 0) ||
            swr_init(resampler_) < 0) {
            // The chunk stays empty and resampler_ is null, so the next frame tries the setup
            // again.
            av_channel_layout_uninit(&in);
            swr_free(&resampler_);
            return;
        }
        av_channel_layout_uninit(&in);
        resamplerFormat_ = frame->format;
        resamplerChannels_ = channels;
    }
    // Two floats per frame, left then right: 1024 frames need 2048 floats. The count cannot grow
    // because the rate is unchanged.
    chunk.samples.resize(size_t(frame->nb_samples) * 2);
    auto* outPlane = reinterpret_cast<uint8_t*>(chunk.samples.data());
    const int converted = swr_convert(resampler_, &outPlane, frame->nb_samples,
                                      const_cast<const uint8_t**>(frame->extended_data),
                                      frame->nb_samples);
    // A negative result from swr_convert leaves an empty chunk.
    chunk.samples.resize(size_t(std::max(converted, 0)) * 2);
}

} // namespace audio
