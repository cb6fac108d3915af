// Which media frame the listener hears at each output frame, across tempo changes.
#pragma once

#include <QtGlobal>
#include <mutex>
#include <vector>

namespace audio {

// Piecewise linear: from the output frame of a change on, every output frame advances the media
// by that change's tempo. Written by the output thread, read by the UI thread.
class TempoMap {
public:
    // Output frame 0 is media frame 0.
    void reset(double tempo);
    // From `outputFrame` on (not before the last change), each output frame stands for `tempo`
    // media frames.
    void change(qint64 outputFrame, double tempo);
    // Media frames that the first `outputFrames` output frames stand for.
    qint64 mediaFrames(qint64 outputFrames) const;

private:
    struct Piece {
        qint64 output;
        double media;
        double tempo;
    };
    double mediaAt(qint64 outputFrames) const; // with the lock held

    mutable std::mutex mutex_;
    std::vector<Piece> pieces_{{0, 0.0, 1.0}};
};

} // namespace audio
