// Chooses how a file is decoded: MP3 and MP2 through our frame index, everything else through
// libavformat.
#include "MediaSource.h"

#include "FfmpegSource.h"
#include "Mp3FrameIndex.h"
#include "Mp3Source.h"
#include "Player.h"

#include <QFileInfo>

extern "C" {
#include <libavutil/log.h>
}

namespace audio {
namespace {

bool looksLikeMp3(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1String("mp2"), Qt::CaseInsensitive) == 0)
        return true;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(3) == "ID3";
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
    if (looksLikeMp3(path)) {
        Mp3FrameIndex index;
        if (index.build(path))
            source = std::make_unique<Mp3Source>(path, std::move(index));
    }
    if (!source)
        source = std::make_unique<FfmpegSource>(path);
    requireSound(*source);
    return source;
}

} // namespace audio
