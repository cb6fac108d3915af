// Walks the frame headers of a raw ADTS (AAC) or AMR stream, which states no length and has no
// index: the frame count gives the exact length and every few frames' places let a seek go
// straight there, without decoding.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace audio {

class RawFrameWalk {
public:
    enum class Kind { Adts, AmrNb, AmrWb };
    struct Mark {
        qint64 pos = 0;    // the byte the frame starts at
        qint64 sample = 0; // its first sample, counted at the stream's rate
    };

    // False unless the file is one unbroken run of frames from its first byte (after the AMR
    // magic) to its last, each a full frame of samples at one rate (an AMR pause frame keeps its
    // time as silence).
    bool walk(const QString& path, Kind kind);

    int sampleRate() const { return rate_; }
    // To the end of the last frame that is heard: a pause at the very end is no part of it.
    qint64 totalSamples() const { return samples_; }
    // A frame start at least every quarter second.
    const std::vector<Mark>& marks() const { return marks_; }

private:
    int rate_ = 0;
    qint64 samples_ = 0;
    std::vector<Mark> marks_;
};

} // namespace audio
