// Any file libavformat can read (WAV, WMA, M4A, Ogg, WebM, FLAC, AMR and more), positioned by
// counting decoded samples from an anchor that the packet timestamps give.
#pragma once

#include "DecodingSource.h"

#include <QString>

struct AVFormatContext;

namespace audio {

class FfmpegSource : public DecodingSource {
public:
    // Throws PlayerError when the file cannot be read, has no audio or cannot be decoded.
    // `from` and `to` (when to > 0) keep it to those bytes of the file: one link of a chain.
    explicit FfmpegSource(const QString& path, qint64 from = 0, qint64 to = 0);
    ~FfmpegSource() override;
    // A file cut short ends where its data ends, one broken by a timestamp jump at the jump; both
    // are known at open and said.
    qint64 cutFrame() const override {
        return endsEarly_ ? lengthFrames() : DecodingSource::cutFrame();
    }

protected:
    void rewindPackets(qint64 frame) override;
    bool nextPacket(AVPacket* packet) override;
    qint64 framesAt(qint64 pts) const override;
    qint64 timestampSlack() const override { return slack_; }
    qint64 snapToChunkGrid(qint64 frame) const override;
    qint64 believableEnd() const override { return believableEnd_; }

private:
    static int stopLongRead(void* opaque);
    // Opens the file into format_ (freed by libavformat on failure); true on success.
    bool openInput(const QByteArray& name, bool allEdits);
    qint64 toStreamTime(qint64 frames) const;
    void seekStream(qint64 frames);
    void calibrate();
    qint64 statedFrames() const;
    qint64 heldFrames() const;
    qint64 statedDataEnd() const;
    qint64 measureLength(qint64 held, bool& atJump);
    struct IndexedJump {
        qint64 before = -1;   // the frame of the last place before the jump
        qint64 beforePos = 0; // its byte
        qint64 afterPos = 0;  // the byte of the first place after it
    };
    bool heldByBytes(qint64 frames, qint64 bytes) const;
    IndexedJump indexedJump() const;
    void narrowJump(IndexedJump& jump);
    void endAtIndexedJump();
    bool walkFrames(const QString& path);
    void indexMp3Frames(const QString& path);

    AVFormatContext* format_ = nullptr;
    int stream_ = -1;
    qint64 origin_ = 0;         // the timestamp of the first decoded sample, in frames
    qint64 firstPacketPts_ = 0; // the first packet's timestamp: where a decode from 0 starts
    qint64 quantum_ = 1;        // frames per step of the container's timestamps
    qint64 slack_ = 0;          // see timestampSlack()
    qint64 gridStep_ = 0;       // chunk sizes after the first are multiples of this ...
    qint64 gridPhase_ = 0;      // ... counted from here (the end of the first chunk)
    qint64 believableEnd_ = 0;
    qint64 dataStart_ = -1;     // the first packet's byte position
    qint64 blockBytes_ = 0;     // for block-aligned WAV data: the bytes of one block ...
    qint64 framesPerBlock_ = 0; // ... and the frames it decodes to
    qint64 startBytes_ = 0;     // the bytes read to decode the first chunks ...
    qint64 startFrames_ = 0;    // ... and the frames they gave: the byte rate of the start
    double prerollSeconds_ = 0;
    bool endsEarly_ = false;
    bool isOgg_ = false;
    int flacBlockSize_ = -1; // FLAC in Ogg: the fixed block size (0 for variable), else -1
    // Bytes read before the current packet read or seek began, for its budget (seeking over
    // bytes, as past a film's pictures or to an index at the end, costs nothing).
    qint64 readStart_ = 0;
};

} // namespace audio
