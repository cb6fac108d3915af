// Chooses how a file is decoded: MP3 and MP2 through our frame index, everything else through
// libavformat; a file joined from several encoded parts as those parts end to end.
#include "MediaSource.h"

#include "FfmpegSource.h"
#include "JoinedSource.h"
#include "Mp3FrameIndex.h"
#include "Mp3Source.h"
#include "OggLinks.h"
#include "Player.h"
#include "RiffData.h"

#include <QFileInfo>
#include <functional>

extern "C" {
#include <libavutil/log.h>
}

namespace audio {
namespace {

// Parts beyond this many are not opened (each holds a file and a decoder); none is that long.
constexpr size_t kMostParts = 512;

// Lays the parts end to end; a part that cannot follow the first (another rate, or a part that
// does not open) ends the usable file at its join.
class PartList {
public:
    // False when no more parts are taken.
    bool add(const std::function<std::unique_ptr<MediaSource>()>& open) {
        if (parts_.size() >= kMostParts) {
            endsAtJoin_ = true;
            return false;
        }
        try {
            auto part = open();
            if (parts_.empty() || part->sampleRate() == parts_.front()->sampleRate()) {
                parts_.push_back(std::move(part));
                return true;
            }
        } catch (const PlayerError&) {
            if (parts_.empty())
                throw;
        }
        endsAtJoin_ = true;
        return false;
    }
    void endAtJoin() { endsAtJoin_ = true; }
    std::unique_ptr<MediaSource> source() {
        if (parts_.size() == 1 && !endsAtJoin_)
            return std::move(parts_.front());
        return std::make_unique<JoinedSource>(std::move(parts_), endsAtJoin_);
    }

private:
    std::vector<std::unique_ptr<MediaSource>> parts_;
    bool endsAtJoin_ = false;
};

std::unique_ptr<MediaSource> openMp3(const QString& path) {
    Mp3FrameIndex index;
    if (!index.build(path))
        return nullptr;
    PartList parts;
    for (;;) {
        const qint64 next = index.nextPart();
        if (!parts.add([&] { return std::make_unique<Mp3Source>(path, std::move(index)); }) ||
            next < 0)
            break;
        index = {};
        if (!index.build(path, next)) {
            parts.endAtJoin();
            break;
        }
    }
    return parts.source();
}

std::unique_ptr<MediaSource> openOggChain(const QString& path, const std::vector<qint64>& links) {
    PartList parts;
    for (size_t i = 0; i < links.size(); ++i) {
        const qint64 end = i + 1 < links.size() ? links[i + 1] : QFileInfo(path).size();
        if (!parts.add([&] { return std::make_unique<FfmpegSource>(path, links[i], end); }))
            break;
    }
    return parts.source();
}

// A file that opens but yields no sound at all is as broken as one that does not open.
void requireSound(MediaSource& source) {
    SampleBlock block;
    if (source.lengthFrames() <= 0 || !source.read(block) || block.frames() == 0)
        throw PlayerError("The file holds no audio that can be played.");
    source.seek(0);
}

} // namespace

std::unique_ptr<MediaSource> openMediaSource(const QString& path) {
    av_log_set_level(AV_LOG_QUIET);
    const QFileInfo info(path);
    if (!info.exists())
        throw PlayerError("The file does not exist.");
    if (info.isDir())
        throw PlayerError("This is a folder, not an audio file.");
    if (!info.isReadable())
        throw PlayerError("The file may not be read (no permission).");
    if (info.size() == 0)
        throw PlayerError("The file is empty.");
    std::unique_ptr<MediaSource> source;
    if (looksLikeMpegAudio(path))
        source = openMp3(path);
    if (!source) {
        // The reader is kept to a WAVE file's data, so it never searches what follows.
        const RiffData wave = findRiffData(path);
        if (wave.kind == RiffData::Kind::Missing)
            throw PlayerError("The file holds no audio.");
        const auto links = oggLinkStarts(path);
        source = links.size() > 1 ? openOggChain(path, links)
                                  : std::make_unique<FfmpegSource>(path, 0, wave.end);
    }
    requireSound(*source);
    return source;
}

} // namespace audio
