// Timestamps become frame positions only as an anchor: the first decoded sample is frame 0, and
// where the container rounds its timestamps (ASF and WebM count milliseconds) the anchor is
// snapped to the grid the decoder's chunks lie on.
#include "FfmpegSource.h"

#include "FlacFrameStart.h"
#include "Mp3FrameIndex.h"
#include "Mp4EditList.h"
#include "Player.h"
#include "RawFrameWalk.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

namespace audio {
namespace {

constexpr double kPrerollSeconds = 0.3;
constexpr double kSpeechPrerollSeconds = 1.5;
// Opus carries its state (pitch, band energies, the speech layer's filters) across frames and
// rebuilds it from some passages only after half a second or more; its decoder is fast.
constexpr double kOpusPrerollSeconds = 1.0;
// The longest an Ogg page lasts as writers make them (ffmpeg's writer: up to a second).
constexpr double kOggPageSeconds = 1.5;
// Packets read at the start without a single decoded frame before the file counts as broken.
constexpr int kPacketsBeforeGivingUp = 64;
// Chunks decoded at the start to learn the chunk grid where timestamps are rounded.
constexpr int kCalibrationChunks = 48;
constexpr size_t kOriginVotes = 9;
// Packets decoded near the end to measure the length; more means the demuxer could not seek.
constexpr int kMeasurePackets = 4096;
// Bytes one packet read may pass (junk, a sparse hole) before the reader gives up there; a
// camera film interleaves well under this much picture between two audio packets.
constexpr qint64 kMaxBytesPerRead = 16LL << 20;
// Timestamps that stray this far (Ogg keeps them uneven by up to 448) are still no gap.
constexpr qint64 kMinSlack = 512;
// Time between two index entries counts as held by the bytes between them from this share of
// the bytes the start's byte rate gives it on; a jump of hours has a few seconds' bytes.
constexpr double kJumpByteShare = 10;
// The halving for a jump ends when the bytes left between the places on either side are this
// few, or hold this many seconds at the start's byte rate.
constexpr qint64 kNarrowedBytes = 4 * 1024;
constexpr double kNarrowedSeconds = 1;
constexpr qint64 kUnbounded = std::numeric_limits<qint64>::max() / 4;

} // namespace

int FfmpegSource::stopLongRead(void* opaque) {
    const auto* self = static_cast<const FfmpegSource*>(opaque);
    return self->format_ && self->format_->pb &&
           self->format_->pb->bytes_read - self->readStart_ > kMaxBytesPerRead;
}

FfmpegSource::FfmpegSource(const QString& path, qint64 from, qint64 to) {
    const QByteArray name = to > 0 ? QByteArray("subfile,,start,%1,end,%2,,:file:")
                                             .replace("%1", QByteArray::number(from))
                                             .replace("%2", QByteArray::number(to)) +
                                         QFile::encodeName(path)
                                   : QFile::encodeName(path);
    format_ = avformat_alloc_context();
    if (!format_)
        throw PlayerError("The file could not be read as audio.");
    // MP4's full edit-list handling rebuilds the whole sample index at open, 25 ms for an hour of
    // AAC; for the single edit that phones and encoders write (the priming) the simple handling
    // gives the same decode. A film cut by several edits is opened again with the full handling,
    // which alone leaves the cut parts out. Other readers leave the option unused.
    if (!openInput(name, false))
        throw PlayerError("The file could not be read as audio.");
    if (QByteArray(format_->iformat->name).startsWith("mov") && hasSeveralEdits(path)) {
        avformat_close_input(&format_);
        format_ = avformat_alloc_context();
        if (!format_ || !openInput(name, true))
            throw PlayerError("The file could not be read as audio.");
    }
    readStart_ = format_->pb ? format_->pb->bytes_read : 0;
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
        const AVStream* stream = format_->streams[stream_];
        setDecoder(std::make_unique<FrameDecoder>(stream->codecpar, stream->time_base.num,
                                                  stream->time_base.den));
        calibrate();
        if (!walkFrames(path)) {
            const qint64 held = heldFrames();
            bool atJump = false;
            setLength(measureLength(held, atJump));
            endsEarly_ = held >= 0 || atJump;
            if (!endsEarly_)
                endAtIndexedJump();
        }
    } catch (...) {
        avformat_close_input(&format_);
        throw;
    }
    seek(0);
}

bool FfmpegSource::openInput(const QByteArray& name, bool allEdits) {
    format_->interrupt_callback = AVIOInterruptCB{stopLongRead, this};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "advanced_editlist", allEdits ? "1" : "0", 0);
    const int opened = avformat_open_input(&format_, name.constData(), nullptr, &options);
    av_dict_free(&options);
    return opened >= 0;
}

FfmpegSource::~FfmpegSource() {
    avformat_close_input(&format_);
}

qint64 FfmpegSource::framesAt(qint64 pts) const {
    const AVRational tb = format_->streams[stream_]->time_base;
    return av_rescale_q(pts, tb, AVRational{1, sampleRate()}) - origin_;
}

qint64 FfmpegSource::toStreamTime(qint64 frames) const {
    const AVRational tb = format_->streams[stream_]->time_base;
    return av_rescale_q(frames + origin_, AVRational{1, sampleRate()}, tb);
}

qint64 FfmpegSource::snapToChunkGrid(qint64 frame) const {
    if (quantum_ <= 1 || gridStep_ <= 0)
        return frame;
    const qint64 steps = std::llround(double(frame - gridPhase_) / double(gridStep_));
    return gridPhase_ + steps * gridStep_;
}

void FfmpegSource::seekStream(qint64 frames) {
    readStart_ = format_->pb->bytes_read;
    // Block-aligned WAV data is entered at the block itself: the demuxer would reckon the place
    // from the stated byte rate, which ADPCM writers round or leave at the raw rate.
    if (framesPerBlock_ > 0 && dataStart_ >= 0) {
        const qint64 block = std::max<qint64>(frames + origin_, 0) / framesPerBlock_;
        if (av_seek_frame(format_, stream_, dataStart_ + block * blockBytes_, AVSEEK_FLAG_BYTE) >=
            0)
            return;
    }
    // A decode from 0 starts at the very first packet, which may stand before 0 (priming).
    const qint64 target = frames <= 0 ? firstPacketPts_ : toStreamTime(frames);
    if (av_seek_frame(format_, stream_, target, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(format_, stream_, firstPacketPts_, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
}

// The first decoded sample is frame 0; the chunks after it show the grid they lie on.
void FfmpegSource::calibrate() {
    const AVStream* stream = format_->streams[stream_];
    const AVRational tb = stream->time_base;
    // WAV reckons the time after a seek from its stated byte rate, which ADPCM writers round,
    // and AIFF's IMA4 packets carry no time of their own; the block a packet starts with is exact.
    const QByteArray demuxer(format_->iformat->name);
    if ((demuxer == "wav" || demuxer == "w64" || demuxer == "aiff") &&
        stream->codecpar->block_align > 0) {
        blockBytes_ = stream->codecpar->block_align;
        AVCodecParameters* parameters = stream->codecpar;
        framesPerBlock_ = std::max(0, av_get_audio_frame_duration2(parameters, int(blockBytes_)));
    }
    // FLAC in Ogg: the frames number themselves, where the pages' timestamps are spread by a
    // guess.
    if (demuxer == "ogg" && stream->codecpar->codec_id == AV_CODEC_ID_FLAC)
        flacBlockSize_ =
            flacBlockSize(stream->codecpar->extradata, stream->codecpar->extradata_size);
    isOgg_ = demuxer == "ogg";
    // Speech codecs carry predictor state for long; their decoders are cheap.
    const AVCodecID codec = stream->codecpar->codec_id;
    prerollSeconds_ = codec == AV_CODEC_ID_AMR_NB || codec == AV_CODEC_ID_AMR_WB
                          ? kSpeechPrerollSeconds
                      : codec == AV_CODEC_ID_OPUS ? kOpusPrerollSeconds
                                                  : kPrerollSeconds;
    quantum_ = std::max<qint64>(1, av_rescale_q(1, tb, AVRational{1, sampleRate()}));
    AVPacket* packet = av_packet_alloc();
    std::vector<DecodedChunk> out;
    bool firstPacket = true;
    // Exact timestamps need no grid: the chunks that vote on the origin are enough.
    const size_t wanted = quantum_ > 1 ? size_t(kCalibrationChunks) : kOriginVotes;
    for (int n = 0; n < kPacketsBeforeGivingUp * 4 && out.size() < wanted; ++n) {
        if ((n >= kPacketsBeforeGivingUp && out.empty()) || !nextPacket(packet))
            break;
        if (firstPacket) {
            firstPacketPts_ = packet->pts != AV_NOPTS_VALUE          ? packet->pts
                              : stream->start_time != AV_NOPTS_VALUE ? stream->start_time
                                                                     : 0;
            firstPacket = false;
        }
        decoder().decode(packet, out);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    std::erase_if(out, [](const DecodedChunk& c) { return c.frames() == 0; });
    if (out.empty())
        throw PlayerError("The audio in this file cannot be decoded.");
    startBytes_ = std::max<qint64>(avio_tell(format_->pb) - std::max<qint64>(dataStart_, 0), 0);
    startFrames_ = 0;
    for (const auto& chunk : out)
        startFrames_ += chunk.frames();
    origin_ = 0;
    std::vector<qint64> offsets;
    qint64 before = 0;
    // The first few chunks vote, so neither a stray timestamp nor a jump further on moves it.
    for (const auto& chunk : out) {
        if (chunk.pts != AV_NOPTS_VALUE && offsets.size() < kOriginVotes)
            offsets.push_back(framesAt(chunk.pts) - before);
        before += chunk.frames();
    }
    origin_ = offsets.empty() ? 0 : median(offsets);
    gridPhase_ = out.front().frames();
    gridStep_ = 0;
    for (size_t i = 1; i + 1 < out.size(); ++i) // the last may be cut short by the end
        gridStep_ = std::gcd(gridStep_, out[i].frames());
    slack_ = std::max(kMinSlack, 2 * quantum_);
    const qint64 stated = statedFrames();
    believableEnd_ = stated > 0 ? stated + stated / 2 + 60LL * sampleRate() : kUnbounded;
}

qint64 FfmpegSource::statedFrames() const {
    const AVStream* stream = format_->streams[stream_];
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return av_rescale_q(stream->duration, stream->time_base, AVRational{1, sampleRate()});
    if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
        return av_rescale(format_->duration, sampleRate(), AV_TIME_BASE);
    return 0;
}

// Where the file's bytes run out before the frames its header or index promises (an interrupted
// transfer): told from the file's size against the data's blocks or the index's places, so
// without reading. -1 when the file holds all it promises, or when that cannot be told so.
qint64 FfmpegSource::heldFrames() const {
    const qint64 size = avio_size(format_->pb);
    const qint64 stated = statedFrames();
    if (size <= 0 || stated <= 0)
        return -1;
    if (framesPerBlock_ > 0 && dataStart_ >= 0) {
        const qint64 held = (size - dataStart_) / blockBytes_ * framesPerBlock_ - origin_;
        // The WAV reader states the length of a PCM file cut short from its size; the data
        // chunk's own header still tells how long it was.
        return held < stated || statedDataEnd() > size ? std::max<qint64>(held, 0) : -1;
    }
    AVStream* stream = format_->streams[stream_];
    const int count = avformat_index_get_entries_count(stream);
    const auto endsBeyond = [&](int i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        return entry->pos + entry->size > size;
    };
    if (count == 0 || !endsBeyond(count - 1))
        return -1;
    int first = 0, last = count - 1; // the first entry beyond the end lies in [first, last]
    while (first < last) {
        const int middle = first + (last - first) / 2;
        if (endsBeyond(middle))
            last = middle;
        else
            first = middle + 1;
    }
    return std::max<qint64>(framesAt(avformat_index_get_entry(stream, first)->timestamp), 0);
}

// The end of a WAV file's data as its chunk header states it, or -1.
qint64 FfmpegSource::statedDataEnd() const {
    const QByteArray demuxer(format_->iformat->name);
    unsigned char header[8];
    if (demuxer != "wav" || dataStart_ < 8 ||
        avio_seek(format_->pb, dataStart_ - 8, SEEK_SET) < 0 ||
        avio_read(format_->pb, header, 8) != 8 || std::memcmp(header, "data", 4) != 0)
        return -1;
    const qint64 bytes = qint64(header[4]) | qint64(header[5]) << 8 | qint64(header[6]) << 16 |
                         qint64(header[7]) << 24;
    // Writers that stream leave the size open (0 or all ones).
    return bytes == 0 || bytes == 0xFFFFFFFF ? -1 : dataStart_ + bytes;
}

// Decodes the last seconds: the end of the last chunk, counted as a playback counts, is the
// length of a continuous decode. `held` (when not -1) is where the file's bytes run out.
qint64 FfmpegSource::measureLength(qint64 held, bool& atJump) {
    const qint64 stated = held >= 0 ? held : statedFrames();
    for (qint64 back : {qint64(3), qint64(30)}) {
        if (stated > 0)
            seekStream(stated - back * sampleRate());
        else if (av_seek_frame(format_, stream_, kUnbounded, AVSEEK_FLAG_BACKWARD) < 0)
            seekStream(0);
        const qint64 end = measureEnd(kMeasurePackets, nullptr, &atJump);
        if (end > 0)
            return end;
        atJump = false;
    }
    if (stated > 0) // the end could not be reached in bounded time: the container's word
        return stated;
    throw PlayerError("The audio in this file cannot be decoded.");
}

// True when `bytes` are enough to hold `frames` at the start's byte rate, read a whole page or
// block at a time: an estimate on the high side, far from the bytes of a jump of hours. Where the
// start shows no rate, nothing counts as held.
bool FfmpegSource::heldByBytes(qint64 frames, qint64 bytes) const {
    return startBytes_ > 0 && double(bytes) * double(startFrames_) * kJumpByteShare >=
                                  double(frames) * double(startBytes_);
}

// The last index entry before the first jump in the index's timestamps that playback would cut
// at, and the place of the entry after it; `before` is -1 where there is none. The index is in
// memory: the container's own (every packet of an MP4, the cues of WebM), or the places the
// reader passed on its way (the start, and the search for the end). Between two passed places
// lies the whole file, so a long stretch of time between entries is a jump only where the bytes
// between them hold far less than that time at the byte rate of the start.
FfmpegSource::IndexedJump FfmpegSource::indexedJump() const {
    AVStream* stream = format_->streams[stream_];
    const qint64 longest = kLongestGapSeconds * sampleRate();
    const int count = avformat_index_get_entries_count(stream);
    IndexedJump jump;
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        const qint64 at = framesAt(entry->timestamp);
        if (jump.before >= 0 && (at > believableEnd_ ||
                                 (at - jump.before > longest &&
                                  !heldByBytes(at - jump.before, entry->pos - jump.beforePos)))) {
            jump.afterPos = entry->pos;
            return jump;
        }
        if (at > jump.before) {
            jump.before = at;
            jump.beforePos = entry->pos;
        }
    }
    return {};
}

// Narrows the bytes between the last place before a jump and the first after it by halving: a
// place whose time the bytes from the last place before can hold lies before the jump. Files
// without an index (Ogg) thus find a jump an hour in with a dozen short reads instead of
// decoding the hour.
void FfmpegSource::narrowJump(IndexedJump& jump) {
    const qint64 enough =
        std::max(kNarrowedBytes, qint64(double(startBytes_) / double(startFrames_) *
                                        kNarrowedSeconds * sampleRate()));
    AVPacket* packet = av_packet_alloc();
    while (jump.afterPos - jump.beforePos > enough) {
        const qint64 middle = jump.beforePos + (jump.afterPos - jump.beforePos) / 2;
        readStart_ = format_->pb->bytes_read;
        if (av_seek_frame(format_, stream_, middle, AVSEEK_FLAG_BYTE) < 0)
            break;
        qint64 landed = AV_NOPTS_VALUE, landedPos = middle;
        for (int n = 0; n < kPacketsBeforeGivingUp && landed == AV_NOPTS_VALUE; ++n) {
            if (!nextPacket(packet))
                break;
            landed = packet->pts;
            landedPos = std::max<qint64>(middle, packet->pos);
            av_packet_unref(packet);
        }
        if (landed == AV_NOPTS_VALUE || landedPos >= jump.afterPos) {
            jump.afterPos = middle;
            continue;
        }
        const qint64 at = framesAt(landed);
        const bool beforeJump =
            at <= believableEnd_ && (at - jump.before <= kLongestGapSeconds * sampleRate() ||
                                     heldByBytes(at - jump.before, landedPos - jump.beforePos));
        if (!beforeJump) {
            jump.afterPos = middle;
        } else {
            jump.before = std::max(jump.before, at);
            jump.beforePos = landedPos;
        }
    }
    av_packet_free(&packet);
}

// A jump the measure at the end did not pass through (it began after it) ends the usable file
// there from the start, as playback would on reaching it.
void FfmpegSource::endAtIndexedJump() {
    IndexedJump jump = indexedJump();
    if (jump.before < 0 || jump.before >= lengthFrames())
        return;
    if (startBytes_ > 0 && startFrames_ > 0)
        narrowJump(jump);
    seekStream(jump.before - qint64(prerollSeconds_ * sampleRate()));
    bool atJump = false;
    const qint64 end = measureEnd(kMeasurePackets, nullptr, &atJump);
    if (atJump && end > 0) {
        setLength(end);
        endsEarly_ = true;
    }
}

// Raw ADTS and AMR state no length and have no index: counting their frames from the headers
// gives the length without decoding the end, and handing the frame places to the reader lets a
// seek go straight there instead of reading every packet before it.
bool FfmpegSource::walkFrames(const QString& path) {
    AVStream* stream = format_->streams[stream_];
    const QByteArray demuxer(format_->iformat->name);
    const AVCodecID codec = stream->codecpar->codec_id;
    if (demuxer == "mp3") {
        indexMp3Frames(path);
        return false;
    }
    RawFrameWalk::Kind kind;
    if (demuxer == "aac" && codec == AV_CODEC_ID_AAC)
        kind = RawFrameWalk::Kind::Adts;
    else if (demuxer.startsWith("amr") && codec == AV_CODEC_ID_AMR_NB)
        kind = RawFrameWalk::Kind::AmrNb;
    else if (demuxer.startsWith("amr") && codec == AV_CODEC_ID_AMR_WB)
        kind = RawFrameWalk::Kind::AmrWb;
    else
        return false;
    RawFrameWalk walk;
    // A decoder that doubles the rate (AAC with spectral band replication) is measured instead.
    if (!walk.walk(path, kind) || walk.sampleRate() != sampleRate() || origin_ != 0)
        return false;
    const AVRational rate{1, sampleRate()};
    for (const auto& mark : walk.marks())
        av_add_index_entry(stream, mark.pos,
                           firstPacketPts_ + av_rescale_q(mark.sample, rate, stream->time_base), 0,
                           0, AVINDEX_KEYFRAME);
    setLength(walk.totalSamples());
    // AMR's timestamps count every frame exactly, so a pause frame the decoder refuses is a gap
    // of its own 20 ms, however short the pause.
    if (kind != RawFrameWalk::Kind::Adts)
        slack_ = 0;
    return true;
}

// libavformat's MP3 reader finds a place by reading every packet before it; our frame index
// hands it the frames' places, so measuring the end and every seek go straight there.
void FfmpegSource::indexMp3Frames(const QString& path) {
    Mp3FrameIndex index;
    if (!index.build(path) || index.sampleRate() != sampleRate())
        return;
    AVStream* stream = format_->streams[stream_];
    const AVRational rate{1, sampleRate()};
    const int step = std::max(1, sampleRate() / 4 / std::max(1, index.samplesPerFrame()));
    for (int i = 0; i < index.frameCount(); i += step)
        av_add_index_entry(stream, index.frameOffset(i),
                           firstPacketPts_ + av_rescale_q(qint64(i) * index.samplesPerFrame(), rate,
                                                          stream->time_base),
                           0, 0, AVINDEX_KEYFRAME);
}

void FfmpegSource::rewindPackets(qint64 frame) {
    qint64 preroll = qint64(prerollSeconds_ * sampleRate()) + std::max(gridStep_, quantum_);
    // The reader reckons the timestamps of the page a seek lands on back from the page's end;
    // the last page's end is cut short by the encoder's padding, so a seek that lands on it
    // would place every sample early. Landing a page before reaches it counting forward.
    const qint64 lastPage = qint64(kOggPageSeconds * sampleRate());
    if (isOgg_ && frame - preroll > lengthFrames() - lastPage)
        preroll += lastPage;
    seekStream(frame - preroll);
}

bool FfmpegSource::nextPacket(AVPacket* packet) {
    for (;;) {
        readStart_ = format_->pb->bytes_read;
        if (av_read_frame(format_, packet) < 0)
            return false;
        if (packet->stream_index == stream_) {
            if (dataStart_ < 0)
                dataStart_ = packet->pos;
            if (framesPerBlock_ > 0 && packet->pos >= dataStart_) {
                const qint64 frames = (packet->pos - dataStart_) / blockBytes_ * framesPerBlock_;
                packet->pts = packet->dts = firstPacketPts_ + toStreamTime(frames - origin_);
            } else if (flacBlockSize_ >= 0) {
                const qint64 start = flacFrameStart(packet->data, packet->size, flacBlockSize_);
                if (start >= 0)
                    packet->pts = packet->dts = av_rescale_q(start, AVRational{1, sampleRate()},
                                                             format_->streams[stream_]->time_base);
            }
            return true;
        }
        av_packet_unref(packet);
    }
}

} // namespace audio
