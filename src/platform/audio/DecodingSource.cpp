// Sample-exact entry into a decoded stream; what it hands out equals a continuous decode.
#include "DecodingSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>

namespace audio {

DecodingSource::DecodingSource() : packet_(av_packet_alloc()) {}

DecodingSource::~DecodingSource() { av_packet_free(&packet_); }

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
    while (pending_.empty())
        if (!decodeMore()) {
            // The packets ended early (a cut-off file): silence up to the length keeps the clock.
            block.samples.resize(block.samples.size() + size_t(length_ - next_) * 2, 0.0f);
            next_ = length_;
            return true;
        }
    DecodedChunk chunk = std::move(pending_.front());
    pending_.pop_front();
    const qint64 start = chunkStart(chunk);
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
    return true;
}

} // namespace audio
