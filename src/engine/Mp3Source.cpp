// Packets straight from the frame index; pre-roll rebuilds the bit reservoir and filter state.
#include "Mp3Source.h"

#include "Player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

// Enough frames before a target to refill the bit reservoir (up to 511 bytes back, several
// frames at low bit rates) and the overlap and synthesis filter state.
constexpr double kPrerollSeconds = 0.3;
constexpr int kMinPrerollFrames = 10;
// Frames read at the start without a single decoded one before the file counts as broken.
constexpr int kPacketsBeforeGivingUp = 64;

std::unique_ptr<FrameDecoder> makeDecoder(const Mp3FrameIndex& index, int channels) {
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = index.layer() == 1   ? AV_CODEC_ID_MP1
                           : index.layer() == 2 ? AV_CODEC_ID_MP2
                                                : AV_CODEC_ID_MP3;
    parameters->sample_rate = index.sampleRate();
    av_channel_layout_default(&parameters->ch_layout, channels);
    try {
        // Our packets count in samples.
        auto decoder = std::make_unique<FrameDecoder>(parameters, 1, index.sampleRate());
        avcodec_parameters_free(&parameters);
        return decoder;
    } catch (...) {
        avcodec_parameters_free(&parameters);
        throw;
    }
}

int channelsOf(QFile& file, const Mp3FrameIndex& index) {
    Mp3FrameHeader header;
    unsigned char bytes[4] = {};
    if (!file.seek(index.frameOffset(0)) || file.read(reinterpret_cast<char*>(bytes), 4) != 4 ||
        !parseMp3Header(bytes, header))
        throw PlayerError("The file could not be read.");
    return header.channels;
}

} // namespace

Mp3Source::Mp3Source(const QString& path, Mp3FrameIndex index)
    : file_(path), index_(std::move(index)) {
    if (!file_.open(QIODevice::ReadOnly))
        throw PlayerError("The file could not be read.");
    setDecoder(makeDecoder(index_, channelsOf(file_, index_)));
    setLength(index_.lengthFrames());
    if (!decodesWithin(kPacketsBeforeGivingUp))
        throw PlayerError("The audio in this file cannot be decoded.");
    seek(0);
}

void Mp3Source::rewindPackets(qint64 frame) {
    const int spf = index_.samplesPerFrame();
    const int preroll =
        std::max(kMinPrerollFrames, int(std::ceil(kPrerollSeconds * index_.sampleRate() / spf)));
    const qint64 targetFrame = (frame + index_.startSkip()) / spf;
    nextFrame_ = int(std::max<qint64>(0, targetFrame - preroll));
}

bool Mp3Source::nextPacket(AVPacket* packet) {
    if (nextFrame_ >= index_.frameCount())
        return false;
    const int bytes = index_.frameBytes(nextFrame_);
    if (av_new_packet(packet, bytes) < 0 || !file_.seek(index_.frameOffset(nextFrame_)) ||
        file_.read(reinterpret_cast<char*>(packet->data), bytes) != bytes) {
        av_packet_unref(packet);
        nextFrame_ = index_.frameCount();
        return false;
    }
    packet->pts = qint64(nextFrame_) * index_.samplesPerFrame() - index_.startSkip();
    packet->dts = packet->pts;
    packet->duration = index_.samplesPerFrame();
    ++nextFrame_;
    return true;
}

} // namespace audio
