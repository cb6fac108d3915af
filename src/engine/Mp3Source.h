// MP3 decoding fed from our own frame index, so every frame's sample position is known exactly.
#pragma once

#include "DecodingSource.h"
#include "Mp3FrameIndex.h"

#include <QFile>

namespace audio {

class Mp3Source : public DecodingSource {
public:
    // Takes a built index; throws PlayerError when the file cannot be read or decoded.
    Mp3Source(const QString& path, Mp3FrameIndex index);

    qint64 cutFrame() const override {
        return index_.endsEarly() ? lengthFrames() : DecodingSource::cutFrame();
    }

protected:
    void rewindPackets(qint64 frame) override;
    bool nextPacket(AVPacket* packet) override;
    qint64 framesAt(qint64 pts) const override { return pts; }

private:
    QFile file_;
    Mp3FrameIndex index_;
    int nextFrame_ = 0;
};

} // namespace audio
