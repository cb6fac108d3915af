// Sample-exact entry into a decoded stream; what it hands out equals a continuous decode.
#include "DecodingSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>

namespace audio {

DecodingSource::DecodingSource() : packet_(av_packet_alloc()) {}

DecodingSource::~DecodingSource() {
    av_packet_free(&packet_);
}

void DecodingSource::seek(qint64 frame) {
    next_ = std::clamp<qint64>(frame, 0, length_);
    pending_.clear();
    packetsEnded_ = false;
    decoder_->flush();
    rewindPackets(next_);
}

bool DecodingSource::decodeMore() {
    if (packetsEnded_)
        return false;
    std::vector<DecodedChunk> out;
    if (nextPacket(packet_)) {
        decoder_->decode(packet_, out);
        av_packet_unref(packet_);
    } else {
        decoder_->decode(nullptr, out);
        packetsEnded_ = true;
    }
    for (auto& chunk : out)
        pending_.push_back(std::move(chunk));
    return true;
}

bool DecodingSource::read(SampleBlock& block) {
    if (next_ >= length_)
        return false;
    if (block.samples.empty())
        block.start = next_;
    const qint64 before = next_;
    while (next_ == before) {
        while (pending_.empty())
            if (!decodeMore()) {
                // The packets ended early (a cut-off file): silence up to the length keeps time.
                block.samples.resize(block.samples.size() + size_t(length_ - next_) * 2, 0.0f);
                next_ = length_;
                return true;
            }
        append(pending_.front(), block);
        pending_.pop_front();
    }
    return true;
}

qint64 DecodingSource::startOf(const DecodedChunk& chunk, qint64 previousEnd) const {
    // The frames a decoder gives out when drained may carry no timestamp: they follow on.
    return chunk.pts == AV_NOPTS_VALUE ? previousEnd : chunkStart(chunk);
}

void DecodingSource::append(const DecodedChunk& chunk, SampleBlock& block) {
    const qint64 start = startOf(chunk, next_);
    const qint64 end = std::min(start + chunk.frames(), length_);
    if (start > next_) { // a frame the decoder refused: silence in its place
        const qint64 gapEnd = std::min(start, length_);
        block.samples.resize(block.samples.size() + size_t(gapEnd - next_) * 2, 0.0f);
        next_ = gapEnd;
    }
    if (end > next_) { // anything before next_ is pre-roll
        block.samples.insert(block.samples.end(), chunk.samples.begin() + (next_ - start) * 2,
                             chunk.samples.begin() + (end - start) * 2);
        next_ = end;
    }
}

} // namespace audio
