// A decoded audio file as a sequence of stereo float frames that can be entered at any exact
// sample.
#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace audio {

// Interleaved stereo float frames, beginning at sample `start` of the media.
struct SampleBlock {
    qint64 start = 0;
    std::vector<float> samples; // left, right, left, right, ...
    qint64 frames() const { return qint64(samples.size() / 2); }
};

class MediaSource {
public:
    virtual ~MediaSource() = default;
    virtual int sampleRate() const = 0;
    // Number of frames a continuous decode of the whole file yields.
    virtual qint64 lengthFrames() const = 0;
    // The next read() starts exactly at `frame` (0 <= frame <= lengthFrames()).
    virtual void seek(qint64 frame) = 0;
    // Appends the next decoded frames to `block` (block.start is set when it is empty);
    // returns false at the end of the media.
    virtual bool read(SampleBlock& block) = 0;
    // The frame at which the usable file was found to end early (a timestamp jump too long or
    // beyond the container's stated end, or a stream the decoder cannot follow); -1 while none is
    // known. Any thread may ask.
    virtual qint64 cutFrame() const { return -1; }
};

// Opens `path` for decoding; throws PlayerError with a readable reason when it cannot be played.
std::unique_ptr<MediaSource> openMediaSource(const QString& path);

} // namespace audio
