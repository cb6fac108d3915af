// Walks the frame headers of an MPEG audio file (layer III, and layers II and I as well), so its
// exact length and every frame's place are known without decoding.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace audio {

struct Mp3FrameHeader {
    int version = 0; // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
    int layer = 3;
    int sampleRate = 0;
    int channels = 0;
    int frameBytes = 0;
    int samplesPerFrame = 0;
    int sideInfoBytes = 0;
};

// Parses the 4 header bytes at `p`; false when they are not an MPEG audio header we can use
// (free-format bit rate included).
bool parseMp3Header(const unsigned char* p, Mp3FrameHeader& header);

// Whether the file is worth walking as MPEG audio: its name says MP3 or MP2, or it starts with
// an ID3 tag.
bool looksLikeMpegAudio(const QString& path);

class Mp3FrameIndex {
public:
    // Returns false when the file does not read as layer III frames (then another way is tried).
    // `from` is where a joined-on part starts; the walk stops before the next part's tag frame.
    bool build(const QString& path, qint64 from = 0);

    int sampleRate() const { return header_.sampleRate; }
    int layer() const { return header_.layer; }
    int samplesPerFrame() const { return header_.samplesPerFrame; }
    int frameCount() const { return offsets_.empty() ? 0 : int(offsets_.size()) - 1; }
    qint64 frameOffset(int i) const { return offsets_[size_t(i)]; }
    int frameBytes(int i) const { return int(offsets_[size_t(i) + 1] - offsets_[size_t(i)]); }
    // The decoder's output count for the frames, before the trimming below.
    qint64 decodedFrames() const { return qint64(frameCount()) * header_.samplesPerFrame; }
    // Samples a continuous decode drops at the start (encoder delay) ...
    qint64 startSkip() const { return startSkip_; }
    // ... and the decoded sample index at which it stops (encoder padding), at most
    // decodedFrames().
    qint64 endSample() const { return endSample_; }
    qint64 lengthFrames() const { return endSample_ - startSkip_; }
    // True when the file goes on beyond the indexed frames with something that cannot follow
    // them (a joined stream at another rate, a long stretch of junk, more than 4 GB).
    bool endsEarly() const { return endsEarly_; }
    // Where the next part of a joined file starts (its own tag frame with its own length and
    // encoder delays, as when two encoded files are joined end to end); -1 when none follows.
    qint64 nextPart() const { return nextPart_; }

private:
    void readInfoTag(const unsigned char* frame, int available, const Mp3FrameHeader& header,
                     bool& isTagFrame);

    Mp3FrameHeader header_;
    std::vector<quint32> offsets_; // frame starts plus the end of the last frame
    qint64 startSkip_ = 0;
    qint64 endSample_ = 0;
    qint64 xingFrames_ = 0;
    qint64 endPadding_ = 0;
    bool hasEncoderDelays_ = false;
    bool endsEarly_ = false;
    qint64 nextPart_ = -1;
};

} // namespace audio
