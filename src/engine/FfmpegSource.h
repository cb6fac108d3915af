// Any file libavformat can read (WAV, WMA and more), positioned by its packet timestamps.
#pragma once

#include "DecodingSource.h"

#include <QString>

struct AVFormatContext;

namespace audio {

class FfmpegSource : public DecodingSource {
public:
    // Throws PlayerError when the file cannot be read, has no audio or cannot be decoded.
    explicit FfmpegSource(const QString& path);
    ~FfmpegSource() override;

protected:
    void rewindPackets(qint64 frame) override;
    bool nextPacket(AVPacket* packet) override;
    qint64 chunkStart(const DecodedChunk& chunk) const override;

private:
    qint64 toFrames(qint64 pts) const;
    qint64 toStreamTime(qint64 frames) const;
    void seekStream(qint64 frames);
    void calibrateStart();
    qint64 measureLength();

    AVFormatContext* format_ = nullptr;
    int stream_ = -1;
    int grid_ = 1;      // frames per decoder frame, where timestamps are coarser than samples
    qint64 origin_ = 0; // the snapped timestamp of the first decoded frame
};

} // namespace audio
