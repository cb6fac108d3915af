// The exact-entry logic shared by every source: decode from a little before the target, drop to
// the target sample, trim at the end, fill gaps so time never slips.
#pragma once

#include "FrameDecoder.h"
#include "MediaSource.h"

#include <deque>
#include <memory>

struct AVPacket;

namespace audio {

class DecodingSource : public MediaSource {
public:
    ~DecodingSource() override;
    int sampleRate() const override { return decoder_->sampleRate(); }
    qint64 lengthFrames() const override { return length_; }
    void seek(qint64 frame) override;
    bool read(SampleBlock& block) override;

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
    // The media frame at which a decoded chunk begins.
    virtual qint64 chunkStart(const DecodedChunk& chunk) const = 0;
    // chunkStart, or `previousEnd` for a chunk without a timestamp.
    qint64 startOf(const DecodedChunk& chunk, qint64 previousEnd) const;

private:
    bool decodeMore();
    void append(const DecodedChunk& chunk, SampleBlock& block);

    std::unique_ptr<FrameDecoder> decoder_;
    AVPacket* packet_ = nullptr;
    qint64 length_ = 0;
    qint64 next_ = 0; // the next frame read() hands out
    bool packetsEnded_ = false;
    std::deque<DecodedChunk> pending_;
};

} // namespace audio
