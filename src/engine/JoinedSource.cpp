// Each part keeps its own decoder, encoder delay and padding, so every part sounds exactly as it
// did on its own; the join costs nothing but the step from one part to the next.
#include "JoinedSource.h"

#include <algorithm>

namespace audio {

JoinedSource::JoinedSource(std::vector<std::unique_ptr<MediaSource>> parts, bool endsAtLastJoin)
    : parts_(std::move(parts)), endsAtLastJoin_(endsAtLastJoin) {
    starts_.push_back(0);
    for (const auto& part : parts_)
        starts_.push_back(starts_.back() + part->lengthFrames());
}

void JoinedSource::seek(qint64 frame) {
    frame = std::clamp<qint64>(frame, 0, lengthFrames());
    // The part holding the frame; the end of the file belongs to the last part.
    const auto after = std::upper_bound(starts_.begin() + 1, starts_.end() - 1, frame);
    current_ = size_t(after - starts_.begin()) - 1;
    parts_[current_]->seek(frame - starts_[current_]);
}

bool JoinedSource::read(SampleBlock& block) {
    for (;;) {
        const bool wasEmpty = block.samples.empty();
        const bool more = parts_[current_]->read(block);
        if (wasEmpty && !block.samples.empty())
            block.start += starts_[current_];
        // A part cut short where its own stream broke is where the usable file ends.
        if (more || current_ + 1 == parts_.size() || parts_[current_]->cutFrame() >= 0)
            return more;
        parts_[++current_]->seek(0);
    }
}

qint64 JoinedSource::cutFrame() const {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (const qint64 cut = parts_[i]->cutFrame(); cut >= 0)
            return starts_[i] + cut;
    return endsAtLastJoin_ ? lengthFrames() : -1;
}

} // namespace audio
