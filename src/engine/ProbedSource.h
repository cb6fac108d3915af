// The source a probe opened, kept for the open that usually follows it at once: a long MP3's
// frames are then walked once, and its index is not held twice.
#pragma once

#include "MediaSource.h"

#include <QString>
#include <memory>

namespace audio {

class ProbedSource {
public:
    // Keeps `source`, opened from `path` just now, in place of any kept before.
    void keep(const QString& path, std::unique_ptr<MediaSource> source);
    // The kept source when it was opened from `path` and the file is still the one it was
    // opened from (the same file, size and modification time); nothing kept afterwards.
    std::unique_ptr<MediaSource> take(const QString& path);

private:
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);

    QString path_;
    Stamp stamp_;
    std::unique_ptr<MediaSource> source_;
};

} // namespace audio
