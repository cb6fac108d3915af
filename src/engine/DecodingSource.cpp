// Sample-exact entry into a decoded stream; what it hands out equals a continuous decode.
// Timestamps only anchor the count after a seek and reveal gaps: containers round them (ASF and
// WebM count milliseconds) or leave them uneven (Ogg), while the decoded samples never lie.
#include "DecodingSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace audio {
namespace {

// Chunks whose timestamps vote on the anchor after a seek; a few stray timestamps are outvoted.
constexpr int kAnchorVotes = 9;
// Packets one read() may consume without any decoded output before it hands out the refused
// stretch as silence, so no call decodes the whole file.
constexpr int kPacketsPerRead = 256;

} // namespace

qint64 DecodingSource::median(std::vector<qint64> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

DecodingSource::DecodingSource() : packet_(av_packet_alloc()) {}

DecodingSource::~DecodingSource() {
    av_packet_free(&packet_);
}

void DecodingSource::seek(qint64 frame) {
    next_ = std::clamp<qint64>(frame, 0, length_);
    pending_.clear();
    packetsEnded_ = false;
    clock_ = -1;
    lastPacketEnd_ = -1;
    decoder_->reset();
    rewindPackets(next_);
}

bool DecodingSource::decodeMore() {
    if (packetsEnded_)
        return false;
    std::vector<DecodedChunk> out;
    if (nextPacket(packet_)) {
        if (packet_->pts != AV_NOPTS_VALUE)
            lastPacketEnd_ = framesAt(packet_->pts + std::max<qint64>(packet_->duration, 0));
        decoder_->decode(packet_, out);
        av_packet_unref(packet_);
    } else {
        decoder_->decode(nullptr, out);
        packetsEnded_ = true;
    }
    for (auto& chunk : out)
        if (chunk.frames() > 0)
            pending_.push_back(std::move(chunk));
    return true;
}

// The first pending chunk's frame, from the timestamps of the first few chunks after a seek.
bool DecodingSource::anchor(int& budget) {
    int voters = 0;
    for (const auto& chunk : pending_)
        voters += chunk.pts != AV_NOPTS_VALUE;
    while (voters < kAnchorVotes && budget > 0 && decodeMore()) {
        --budget;
        voters = 0;
        for (const auto& chunk : pending_)
            voters += chunk.pts != AV_NOPTS_VALUE;
    }
    if (pending_.empty()) {
        // Nothing decoded yet: a refused stretch stands where its packets say.
        if (lastPacketEnd_ >= 0 && (budget <= 0 || packetsEnded_))
            clock_ = lastPacketEnd_;
        return clock_ >= 0;
    }
    std::vector<qint64> offsets;
    qint64 before = 0;
    for (const auto& chunk : pending_) {
        if (chunk.pts != AV_NOPTS_VALUE) {
            const qint64 offset = framesAt(chunk.pts) - before;
            // Where every timestamp is exact, the first one is the anchor: a refused frame among
            // the voters must become a gap, not shift the frames before it.
            if (timestampSlack() == 0) {
                clock_ = offset;
                return true;
            }
            offsets.push_back(offset);
        }
        before += chunk.frames();
    }
    if (offsets.empty()) {
        clock_ = std::max<qint64>(lastPacketEnd_, 0);
        return true;
    }
    // Rounded timestamps are snapped to the grid the chunks lie on. The first chunk after a
    // fresh decoder may be trimmed (Opus pre-skip), so the grid is met by the second one.
    const qint64 estimate = median(offsets);
    const qint64 first = pending_.size() > 1 ? pending_.front().frames() : 0;
    const qint64 snapped = snapToChunkGrid(estimate + first) - first;
    clock_ = std::llabs(estimate) < std::llabs(snapped - estimate) ? 0 : snapped;
    return true;
}

bool DecodingSource::fillSilence(SampleBlock& block, qint64 until) {
    const qint64 end = std::min({until, next_ + kMaxSilenceFrames, usableEnd()});
    if (end <= next_)
        return false;
    block.samples.resize(block.samples.size() + size_t(end - next_) * 2, 0.0f);
    next_ = end;
    clock_ = std::max(clock_, next_);
    return true;
}

qint64 DecodingSource::usableEnd() const {
    const qint64 cut = cut_.load();
    return cut >= 0 ? std::min(cut, length_) : length_;
}

void DecodingSource::cutAt(qint64 frame) {
    qint64 expected = -1;
    cut_.compare_exchange_strong(expected, std::clamp<qint64>(frame, 0, length_));
}

// Places the first pending chunk: hands out what lies at or after next_, or the silence of a gap
// in front of it. False when the usable file ends at a jump.
bool DecodingSource::takeChunk(SampleBlock& block) {
    if (clock_ > next_) // the seek landed after the target: silence keeps the time
        return fillSilence(block, clock_) || true;
    const DecodedChunk& chunk = pending_.front();
    if (chunk.pts != AV_NOPTS_VALUE) {
        const qint64 stamped = framesAt(chunk.pts);
        if (stamped - clock_ > timestampSlack()) {
            if (stamped > believableEnd() || stamped - clock_ > kLongestGapSeconds * sampleRate()) {
                cutAt(std::max(clock_, next_));
                return false;
            }
            if (clock_ < next_)
                clock_ = std::min(stamped, next_); // the part before the target is not heard
            if (clock_ < stamped && fillSilence(block, stamped) && clock_ < stamped)
                return true; // more of the gap at the next read
            clock_ = stamped;
        }
    }
    const qint64 start = clock_;
    const qint64 end = start + chunk.frames();
    const qint64 from = std::max(start, next_);
    const qint64 to = std::min(end, usableEnd());
    if (to > from) {
        block.samples.insert(block.samples.end(), chunk.samples.begin() + (from - start) * 2,
                             chunk.samples.begin() + (to - start) * 2);
        next_ = to;
    }
    clock_ = end;
    pending_.pop_front();
    return true;
}

// The packets since the last decoded chunk gave nothing: their stretch is silence, unless it is
// too long to believe.
bool DecodingSource::passRefused(SampleBlock& block) {
    const qint64 end = packetsEnded_ ? length_ : lastPacketEnd_;
    if (end > believableEnd() || end - clock_ > kLongestGapSeconds * sampleRate()) {
        cutAt(std::max(clock_, next_));
        return false;
    }
    if (clock_ < next_)
        clock_ = std::min(std::max(end, clock_), next_);
    return fillSilence(block, end);
}

bool DecodingSource::read(SampleBlock& block) {
    if (next_ >= usableEnd())
        return false;
    if (block.samples.empty())
        block.start = next_;
    const qint64 before = next_;
    int budget = kPacketsPerRead;
    while (next_ == before) {
        if (clock_ < 0 && !anchor(budget)) {
            // Nothing decodable and no timestamp: silence keeps the time up to the length.
            if (packetsEnded_)
                fillSilence(block, length_);
            break; // otherwise the budget is spent: the caller asks again
        }
        while (pending_.empty() && budget > 0 && decodeMore())
            --budget;
        if (pending_.empty()) {
            if (!passRefused(block) && packetsEnded_)
                break;
            if (budget <= 0)
                break;
            continue;
        }
        if (!takeChunk(block))
            break;
    }
    return next_ > before || next_ < usableEnd();
}

bool DecodingSource::decodesWithin(int packets) {
    seek(0);
    while (pending_.empty() && packets-- > 0 && decodeMore()) {
    }
    return !pending_.empty();
}

qint64 DecodingSource::measureEnd(int packetBudget, qint64* firstFrame, bool* atJump) {
    pending_.clear();
    packetsEnded_ = false;
    clock_ = -1;
    lastPacketEnd_ = -1;
    decoder_->reset();
    int budget = packetBudget;
    if (!anchor(budget))
        return -1;
    if (firstFrame)
        *firstFrame = clock_;
    for (;;) {
        while (pending_.empty() && budget > 0 && decodeMore())
            --budget;
        if (pending_.empty())
            return packetsEnded_ ? clock_ : -1;
        const DecodedChunk& chunk = pending_.front();
        if (chunk.pts != AV_NOPTS_VALUE) {
            const qint64 stamped = framesAt(chunk.pts);
            if (stamped - clock_ > timestampSlack()) {
                if (stamped > believableEnd() ||
                    stamped - clock_ > kLongestGapSeconds * sampleRate()) {
                    if (atJump)
                        *atJump = true;
                    return clock_;
                }
                clock_ = stamped;
            }
        }
        clock_ += chunk.frames();
        pending_.pop_front();
    }
}

} // namespace audio
