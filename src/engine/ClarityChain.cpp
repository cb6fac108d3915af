// The parts run in the order a listener needs them: the channel first, so that a silent side adds
// no noise; the low cut before the noise estimate; the level last, so that it lifts speech and not
// what the noise reduction took away. Every filter's state depends on a bounded stretch before a
// frame (at most a few hundred ms), and the level filter looks 250 ms ahead.
#include "ClarityChain.h"

#include "FilterLibrary.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

#include <QStringList>
#include <algorithm>
#include <cstring>

namespace audio {
namespace {

// Measured on speech with pink and brown noise and hum (see the README): afftdn with a fixed
// floor, being free of a noise estimate that follows the whole past, gives every position the
// same sound after priming; dynaudnorm's windows are bounded where speechnorm's gain follows
// every half-wave of the past and took seconds to rise.
constexpr const char* kChannelLeft = "pan=stereo|c0=c0|c1=c0";
constexpr const char* kChannelRight = "pan=stereo|c0=c1|c1=c1";
constexpr const char* kLowCut = "highpass=f=100,highpass=f=100";
constexpr const char* kNoise = "afftdn=nr=30:nf=-40";
// 100 ms frames, a window of five, a peak ceiling at -3 dBFS and at most 12 times the gain;
// frames below the threshold (the pauses) are not lifted.
constexpr const char* kSpeechLevel = "dynaudnorm=f=100:g=5:p=0.7:m=12:t=0.003";

} // namespace

QString ClarityChain::description(ClaritySettings settings) {
    QStringList parts;
    if (settings.channel == ClarityChannel::Left)
        parts << kChannelLeft;
    else if (settings.channel == ClarityChannel::Right)
        parts << kChannelRight;
    if (settings.lowCut)
        parts << kLowCut;
    if (settings.noise)
        parts << kNoise;
    if (settings.speechLevel)
        parts << kSpeechLevel;
    return parts.join(QLatin1Char(','));
}

ClarityChain::ClarityChain(const FilterLibrary* library, int rate, ClaritySettings settings,
                           qint64 origin)
    : library_(library), rate_(rate), origin_(origin), outStart_(origin) {
    const QString filters = description(settings);
    if (!library_ || filters.isEmpty() || rate <= 0)
        return;
    const QByteArray graph =
        QStringLiteral("abuffer=sample_rate=%1:sample_fmt=flt:channel_layout=stereo:"
                       "time_base=1/%1,%2,aformat=sample_fmts=flt:channel_layouts=stereo,"
                       "abuffersink")
            .arg(rate)
            .arg(filters)
            .toLatin1();
    graph_ = library_->graphAlloc();
    AVFilterInOut* inputs = nullptr;
    AVFilterInOut* outputs = nullptr;
    if (graph_ &&
        library_->graphParse(graph_, graph.constData(), &inputs, &outputs, nullptr) >= 0 &&
        !inputs && !outputs && library_->graphConfig(graph_, nullptr) >= 0) {
        for (unsigned i = 0; i < graph_->nb_filters; ++i) {
            AVFilterContext* filter = graph_->filters[i];
            if (std::strcmp(filter->filter->name, "abuffer") == 0)
                source_ = filter;
            else if (std::strcmp(filter->filter->name, "abuffersink") == 0)
                sink_ = filter;
        }
    }
    frame_ = av_frame_alloc();
    if (!source_ || !sink_ || !frame_) {
        // A graph this build cannot make passes the sound untouched rather than losing it.
        library_->graphFree(&graph_);
        source_ = sink_ = nullptr;
    }
}

ClarityChain::~ClarityChain() {
    if (graph_)
        library_->graphFree(&graph_);
    av_frame_free(&frame_);
}

void ClarityChain::append(const float* frames, qint64 count) {
    out_.insert(out_.end(), frames, frames + count * 2);
}

void ClarityChain::feed(const float* frames, qint64 count) {
    if (count <= 0)
        return;
    if (!source_) {
        append(frames, count);
        return;
    }
    av_frame_unref(frame_);
    frame_->format = AV_SAMPLE_FMT_FLT;
    frame_->sample_rate = rate_;
    frame_->nb_samples = int(count);
    av_channel_layout_default(&frame_->ch_layout, 2);
    frame_->pts = fed_;
    if (av_frame_get_buffer(frame_, 0) < 0)
        return;
    std::memcpy(frame_->data[0], frames, size_t(count) * 2 * sizeof(float));
    fed_ += count;
    if (library_->sourceAdd(source_, frame_, 0) < 0)
        av_frame_unref(frame_);
    drain();
}

void ClarityChain::finish() {
    if (!source_)
        return;
    if (library_->sourceAdd(source_, nullptr, 0) >= 0)
        drain();
    // Whatever the filters did not give back is kept as silence, so no frame goes missing.
    const qint64 missing = origin_ + fed_ - end();
    if (missing > 0)
        out_.resize(out_.size() + size_t(missing) * 2, 0.0f);
}

void ClarityChain::drain() {
    while (library_->sinkGet(sink_, frame_) >= 0) {
        append(reinterpret_cast<const float*>(frame_->data[0]), frame_->nb_samples);
        av_frame_unref(frame_);
    }
}

void ClarityChain::take(qint64 frame, float* dest, qint64 count) {
    const qint64 from = frame - outStart_;
    std::copy_n(out_.begin() + from * 2, count * 2, dest);
    const qint64 forget = from + count;
    out_.erase(out_.begin(), out_.begin() + forget * 2);
    outStart_ += forget;
}

} // namespace audio
