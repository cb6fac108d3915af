/*
 * Keeps one probed source with a stat stamp of its file (device, inode, size, modification time in
 * ns), and take() hands it back only for the same path whose file still stamps the same.
 */
#include "ProbedSource.h"

#include <QFile>
#include <sys/stat.h>

namespace audio {

ProbedSource::Stamp ProbedSource::stampOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

void ProbedSource::keep(const QString& path, std::unique_ptr<MediaSource> source) {
    path_ = path;
    stamp_ = stampOf(path);
    source_ = std::move(source);
}

std::unique_ptr<MediaSource> ProbedSource::take(const QString& path) {
    std::unique_ptr<MediaSource> source = std::move(source_);
    // A failed stat leaves size at -1, so an unreadable file never matches; the slot is emptied
    // either way.
    const bool same = source && path == path_ && stamp_.size >= 0 && stampOf(path) == stamp_;
    path_.clear();
    stamp_ = {};
    return same ? std::move(source) : nullptr;
}

} // namespace audio
