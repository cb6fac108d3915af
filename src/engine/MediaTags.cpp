// Reads the container's header only; the streams are not probed.
#include "MediaTags.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace audio {

namespace {

// Returns the first key whose value is non-empty, trimmed, so earlier keys in the list win; empty
// when none has one.
QString firstOf(const AVDictionary* metadata, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (const AVDictionaryEntry* entry = av_dict_get(metadata, key, nullptr, 0))
            if (entry->value && *entry->value)
                return QString::fromUtf8(entry->value).trimmed();
    return {};
}

// Fills only the tags still empty, so a value found earlier is never overwritten by a later
// dictionary.
void fillFrom(const AVDictionary* metadata, MediaTags& tags) {
    if (tags.author.isEmpty())
        tags.author = firstOf(metadata, {"artist", "author", "album_artist", "composer"});
    if (tags.title.isEmpty())
        tags.title = firstOf(metadata, {"title"});
    if (tags.priority.isEmpty())
        tags.priority = firstOf(metadata, {"priority", "urgent"});
}

} // namespace

MediaTags readMediaTags(const QString& path) {
    MediaTags tags;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return tags;
    // The container's metadata goes first and so takes precedence; each stream fills only what the
    // container and earlier streams left empty.
    fillFrom(format->metadata, tags);
    // Ogg and Opus keep their comments with the stream.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        fillFrom(format->streams[i]->metadata, tags);
    avformat_close_input(&format);
    return tags;
}

} // namespace audio
