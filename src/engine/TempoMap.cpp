// Whole tempos of 1 keep whole numbers, so the map of an unstretched stream is exact.
#include "TempoMap.h"

#include <algorithm>
#include <cmath>

namespace audio {

void TempoMap::reset(double tempo) {
    std::lock_guard lock(mutex_);
    pieces_.assign(1, {0, 0.0, tempo});
}

void TempoMap::change(qint64 outputFrame, double tempo) {
    std::lock_guard lock(mutex_);
    const double media = mediaAt(outputFrame);
    if (pieces_.back().output == outputFrame)
        pieces_.back() = {outputFrame, media, tempo};
    else
        pieces_.push_back({outputFrame, media, tempo});
}

double TempoMap::mediaAt(qint64 outputFrames) const {
    // The last piece that begins at or before the frame.
    auto piece = std::upper_bound(pieces_.begin(), pieces_.end(), outputFrames,
                                  [](qint64 frame, const Piece& p) { return frame < p.output; });
    if (piece != pieces_.begin())
        --piece;
    return piece->media + double(outputFrames - piece->output) * piece->tempo;
}

qint64 TempoMap::mediaFrames(qint64 outputFrames) const {
    std::lock_guard lock(mutex_);
    return qint64(std::floor(mediaAt(outputFrames)));
}

} // namespace audio
