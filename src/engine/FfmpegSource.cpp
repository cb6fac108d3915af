// Timestamps become frame positions: exact for PCM, snapped to the decoder's frame grid where the
// container counts in coarser units (ASF counts milliseconds).
#include "FfmpegSource.h"

#include "Player.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <vector>

namespace audio {
namespace {

constexpr double kPrerollSeconds = 0.3;
// Packets read at the start without a single decoded frame before the file counts as broken.
constexpr int kPacketsBeforeGivingUp = 64;

} // namespace

FfmpegSource::FfmpegSource(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (avformat_open_input(&format_, name.constData(), nullptr, nullptr) < 0)
        throw PlayerError("The file could not be read as audio.");
    if (avformat_find_stream_info(format_, nullptr) < 0) {
        avformat_close_input(&format_);
        throw PlayerError("The file's format could not be recognised.");
    }
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream_ < 0) {
        avformat_close_input(&format_);
        throw PlayerError("The file holds no audio.");
    }
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (int(i) != stream_)
            format_->streams[i]->discard = AVDISCARD_ALL;
    try {
        setDecoder(std::make_unique<FrameDecoder>(format_->streams[stream_]->codecpar));
        calibrateStart();
        setLength(measureLength());
    } catch (...) {
        avformat_close_input(&format_);
        throw;
    }
    seek(0);
}

FfmpegSource::~FfmpegSource() {
    avformat_close_input(&format_);
}

qint64 FfmpegSource::toFrames(qint64 pts) const {
    const AVRational tb = format_->streams[stream_]->time_base;
    return av_rescale_q(pts, tb, AVRational{1, sampleRate()});
}

qint64 FfmpegSource::toStreamTime(qint64 frames) const {
    const AVRational tb = format_->streams[stream_]->time_base;
    return av_rescale_q(frames, AVRational{1, sampleRate()}, tb);
}

qint64 FfmpegSource::chunkStart(const DecodedChunk& chunk) const {
    const qint64 frames = toFrames(chunk.pts);
    const qint64 snapped = grid_ > 1 ? (frames + grid_ / 2) / grid_ * grid_ : frames;
    return snapped - origin_;
}

void FfmpegSource::seekStream(qint64 frames) {
    AVStream* stream = format_->streams[stream_];
    const qint64 start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    av_seek_frame(format_, stream_, start + toStreamTime(std::max<qint64>(0, frames)),
                  AVSEEK_FLAG_BACKWARD);
}

// The first decoded frame of the file is frame 0; its timestamp and size fix the grid.
void FfmpegSource::calibrateStart() {
    AVPacket* packet = av_packet_alloc();
    std::vector<DecodedChunk> out;
    for (int n = 0; out.empty() && n < kPacketsBeforeGivingUp && nextPacket(packet); ++n) {
        decoder().decode(packet, out);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (out.empty())
        throw PlayerError("The audio in this file cannot be decoded.");
    const AVRational tb = format_->streams[stream_]->time_base;
    const bool exact = av_cmp_q(tb, AVRational{1, sampleRate()}) <= 0;
    grid_ = exact ? 1 : int(out.front().frames());
    origin_ = 0;
    origin_ = chunkStart(out.front());
}

// Decodes the last seconds: the end of the last frame is the length of a continuous decode.
qint64 FfmpegSource::measureLength() {
    AVStream* stream = format_->streams[stream_];
    qint64 guess = 0;
    if (stream->duration != AV_NOPTS_VALUE)
        guess = toFrames(stream->duration);
    else if (format_->duration != AV_NOPTS_VALUE)
        guess = av_rescale(format_->duration, sampleRate(), AV_TIME_BASE);
    AVPacket* packet = av_packet_alloc();
    qint64 end = -1;
    for (qint64 back : {qint64(3), qint64(30), qint64(-1)}) {
        decoder().flush();
        seekStream(back < 0 ? 0 : guess - back * sampleRate());
        std::vector<DecodedChunk> out;
        while (nextPacket(packet)) {
            decoder().decode(packet, out);
            av_packet_unref(packet);
            for (const auto& chunk : out)
                end = std::max(end, startOf(chunk, end) + chunk.frames());
            out.clear();
        }
        decoder().decode(nullptr, out);
        for (const auto& chunk : out)
            end = std::max(end, startOf(chunk, end) + chunk.frames());
        if (end > 0)
            break;
    }
    av_packet_free(&packet);
    if (end <= 0)
        throw PlayerError("The audio in this file cannot be decoded.");
    return end;
}

void FfmpegSource::rewindPackets(qint64 frame) {
    seekStream(frame - qint64(kPrerollSeconds * sampleRate()) - grid_);
}

bool FfmpegSource::nextPacket(AVPacket* packet) {
    while (av_read_frame(format_, packet) >= 0) {
        if (packet->stream_index == stream_ && packet->pts != AV_NOPTS_VALUE)
            return true;
        av_packet_unref(packet);
    }
    return false;
}

} // namespace audio
