// One configured run of the clarity filters over a stretch of the media: stereo float frames in,
// the same number of filtered frames out, numbered by the media frame they stand for.
#pragma once

#include "ClaritySettings.h"

#include <QString>
#include <vector>

struct AVFilterContext;
struct AVFilterGraph;
struct AVFrame;

namespace audio {

struct FilterLibrary;

// The filters may hold frames back (look-ahead, block sizes); output is counted from `origin`,
// so the delay is compensated to the sample whatever it is. With every part off, or without the
// library, the frames pass untouched.
class ClarityChain {
public:
    ClarityChain(const FilterLibrary* library, int rate, ClaritySettings settings, qint64 origin);
    ~ClarityChain();
    ClarityChain(const ClarityChain&) = delete;
    ClarityChain& operator=(const ClarityChain&) = delete;

    // The libavfilter graph for these settings (empty when every part is off).
    static QString description(ClaritySettings settings);

    void feed(const float* frames, qint64 count);
    // The media ended: the filters hand out what they held back.
    void finish();
    // The media frame after the last filtered one.
    qint64 end() const { return outStart_ + qint64(out_.size() / 2); }
    // Copies `count` filtered frames from `frame` on (all at or after the kept ones, before end())
    // and forgets every frame before the last one copied.
    void take(qint64 frame, float* dest, qint64 count);

private:
    void drain();
    void append(const float* frames, qint64 count);

    const FilterLibrary* library_ = nullptr;
    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    AVFrame* frame_ = nullptr;
    int rate_ = 0;
    qint64 origin_ = 0;
    qint64 fed_ = 0;
    qint64 outStart_ = 0;
    std::vector<float> out_; // interleaved stereo, from outStart_ on
};

} // namespace audio
