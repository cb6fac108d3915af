// The tags a dictation carries (ID3, MP4, Vorbis comments, ASF), read without decoding any audio.
#pragma once

#include <QString>

namespace audio {

struct MediaTags {
    QString author; // artist, author or composer, whichever the recorder filled in
    QString title;
    QString priority; // a "priority" or "urgent" tag as the recorder wrote it; empty without one
};

// Empty tags for a file that cannot be read or carries none.
MediaTags readMediaTags(const QString& path);

} // namespace audio
