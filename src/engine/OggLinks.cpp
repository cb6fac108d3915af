// Walks the Ogg page headers: a page that begins a stream after pages of an earlier stream starts
// a new link. A damaged page ends the walk; what follows it stays with the link before.
#include "OggLinks.h"

#include <QFile>
#include <cstring>

namespace audio {
namespace {

constexpr int kPageHeaderBytes = 27;
constexpr int kBeginsStream = 0x02;

} // namespace

std::vector<qint64> oggLinkStarts(const QString& path) {
    std::vector<qint64> starts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return starts;
    const qint64 size = file.size();
    unsigned char header[kPageHeaderBytes + 255];
    bool inLink = false; // a page after the link's opening pages has been seen
    for (qint64 pos = 0; pos + kPageHeaderBytes <= size;) {
        if (!file.seek(pos))
            break;
        const qint64 got = file.read(reinterpret_cast<char*>(header), sizeof header);
        if (got < kPageHeaderBytes || std::memcmp(header, "OggS", 4) != 0 || header[4] != 0)
            break;
        const int segments = header[26];
        if (got < kPageHeaderBytes + segments)
            break;
        const bool begins = header[5] & kBeginsStream;
        if (pos == 0 && !begins)
            return starts;
        if (begins && (starts.empty() || inLink))
            starts.push_back(pos);
        inLink = !begins;
        qint64 body = 0;
        for (int i = 0; i < segments; ++i)
            body += header[kPageHeaderBytes + i];
        pos += kPageHeaderBytes + segments + body;
    }
    return starts;
}

} // namespace audio
