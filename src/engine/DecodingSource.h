// The exact-entry logic shared by every source: decode from a little before the target, count the
// decoded samples from one anchor, drop to the target sample, and fill real gaps with silence.
#pragma once

#include "FrameDecoder.h"
#include "MediaSource.h"

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

struct AVPacket;

namespace audio {

class DecodingSource : public MediaSource {
public:
    ~DecodingSource() override;
    int sampleRate() const override { return decoder_->sampleRate(); }
    qint64 lengthFrames() const override { return length_; }
    void seek(qint64 frame) override;
    bool read(SampleBlock& block) override;
    qint64 cutFrame() const override { return cut_.load(); }

    // Most frames of silence one read() hands out, so a gap never becomes one huge block.
    static constexpr qint64 kMaxSilenceFrames = 16384;
    // A timestamp jump longer than this ends the usable file instead of becoming silence.
    static constexpr qint64 kLongestGapSeconds = 600;

protected:
    DecodingSource();
    void setDecoder(std::unique_ptr<FrameDecoder> decoder) { decoder_ = std::move(decoder); }
    void setLength(qint64 frames) { length_ = frames; }
    FrameDecoder& decoder() { return *decoder_; }

    // Places the packet stream so that decoding from there rebuilds the decoder's state before
    // `frame` (the source chooses its own pre-roll).
    virtual void rewindPackets(qint64 frame) = 0;
    // Fills `packet` with the next packet; false at the end of the packets.
    virtual bool nextPacket(AVPacket* packet) = 0;
    // The media frame a timestamp stands for (may be off by the container's rounding).
    virtual qint64 framesAt(qint64 pts) const = 0;
    // How far a timestamp may stray from the counted samples before it counts as a gap; 0 when
    // every timestamp is exact.
    virtual qint64 timestampSlack() const { return 0; }
    // The nearest frame at which a decoded chunk can begin, for an estimate from rounded
    // timestamps.
    virtual qint64 snapToChunkGrid(qint64 frame) const { return frame; }
    // Frames beyond which a timestamp is not believed (the container's stated end plus a margin).
    virtual qint64 believableEnd() const { return length_; }

    // Decodes from wherever the packets stand to their end (at most `packetBudget` packets),
    // counting as read() does: the frame after the last decoded one, or -1 when nothing decodes.
    // `firstFrame` gets the anchor of the first chunk. Used to measure the length near the end.
    // `atJump` is set when the decode stopped at a timestamp jump that playback would cut at.
    qint64 measureEnd(int packetBudget, qint64* firstFrame = nullptr, bool* atJump = nullptr);

    // The middle value (of a non-empty list): an estimate that a few strays do not move.
    static qint64 median(std::vector<qint64> values);
    // True when decoding from the start gives sound within the first `packets` packets.
    bool decodesWithin(int packets);

private:
    bool decodeMore();
    bool anchor(int& budget);
    bool takeChunk(SampleBlock& block);
    bool passRefused(SampleBlock& block);
    bool fillSilence(SampleBlock& block, qint64 until);
    qint64 usableEnd() const;
    void cutAt(qint64 frame);

    std::unique_ptr<FrameDecoder> decoder_;
    AVPacket* packet_ = nullptr;
    qint64 length_ = 0;
    qint64 next_ = 0;   // the next frame read() hands out
    qint64 clock_ = -1; // the frame at which the next decoded chunk begins; -1 before the anchor
    qint64 lastPacketEnd_ = -1; // the frame after the last packet read, by its timestamp
    bool packetsEnded_ = false;
    std::atomic<qint64> cut_{-1};
    std::deque<DecodedChunk> pending_;
};

} // namespace audio
