// Changes the tempo of stereo float frames and keeps their pitch; the one place that knows the
// stretching library.
#pragma once

#include <QtGlobal>
#include <memory>

namespace soundtouch {
class SoundTouch;
}

namespace audio {

// Overlap-add with a similarity search (sequences of 40 ms, search 15 ms, overlap 8 ms): tuned
// for speech. After clear(), output frame k is taken from around input frame k × tempo, and every
// later sequence starts where the tempo of its time puts it.
class TimeStretcher {
public:
    TimeStretcher();
    ~TimeStretcher();
    TimeStretcher(const TimeStretcher&) = delete;
    TimeStretcher& operator=(const TimeStretcher&) = delete;

    void setSampleRate(int rate);
    // Media frames per output frame: 0.5 plays at half speed.
    void setTempo(double tempo);
    // Forgets all input and output; the next input starts a new stream.
    void clear();
    void put(const float* frames, qint64 count);
    // The end of the input: what is still inside comes out, with the stream's exact length.
    void finish();
    // Output frames ready to be taken.
    qint64 ready() const;
    qint64 take(float* dest, qint64 maxFrames);

private:
    std::unique_ptr<soundtouch::SoundTouch> engine_;
};

} // namespace audio
