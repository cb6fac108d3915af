// Parts of a recording that were encoded one by one and joined end to end, played as one file.
#pragma once

#include "MediaSource.h"

#include <memory>
#include <vector>

namespace audio {

class JoinedSource : public MediaSource {
public:
    // The parts in order, all at one sample rate. `endsAtLastJoin`: a further part followed that
    // cannot go on this stream (another rate), so the usable file ends with the last part here.
    JoinedSource(std::vector<std::unique_ptr<MediaSource>> parts, bool endsAtLastJoin);

    int sampleRate() const override { return parts_.front()->sampleRate(); }
    qint64 lengthFrames() const override { return starts_.back(); }
    void seek(qint64 frame) override;
    bool read(SampleBlock& block) override;
    qint64 cutFrame() const override;

private:
    std::vector<std::unique_ptr<MediaSource>> parts_;
    std::vector<qint64> starts_; // each part's first frame, then the total length
    bool endsAtLastJoin_ = false;
    size_t current_ = 0;
};

} // namespace audio
