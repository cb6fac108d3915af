// Walks the Ogg page headers: a page that begins a stream after pages of an earlier stream starts
// a new link. A damaged page ends the walk; what follows it stays with the link before. Writers
// give each link its own serial number, so a file whose last page has the first page's serial is
// one link and costs two reads.
#include "OggLinks.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <vector>

namespace audio {
namespace {

constexpr int kPageHeaderBytes = 27;
constexpr int kLongestPageHeader = kPageHeaderBytes + 255;
constexpr int kBeginsStream = 0x02;
// The last page lies within this many bytes of the end (a page holds at most 65,307).
constexpr qint64 kTailBytes = 66 * 1024;
constexpr qint64 kChunkBytes = 1 << 20;

quint32 serialAt(const unsigned char* page) {
    return quint32(page[14]) | (quint32(page[15]) << 8) | (quint32(page[16]) << 16) |
           (quint32(page[17]) << 24);
}

bool isPageHeader(const unsigned char* p, qint64 available) {
    return available >= kPageHeaderBytes && std::memcmp(p, "OggS", 4) == 0 && p[4] == 0;
}

// The serial number of the file's last page, or of its first where none is found at the end.
quint32 lastSerial(QFile& file, quint32 first) {
    const qint64 from = std::max<qint64>(0, file.size() - kTailBytes);
    if (!file.seek(from))
        return first;
    const QByteArray tail = file.read(kTailBytes);
    const auto* bytes = reinterpret_cast<const unsigned char*>(tail.constData());
    for (qsizetype at = tail.lastIndexOf("OggS"); at >= 0; at = tail.lastIndexOf("OggS", at - 1))
        if (isPageHeader(bytes + at, tail.size() - at))
            return serialAt(bytes + at);
    return first;
}

} // namespace

std::vector<qint64> oggLinkStarts(const QString& path) {
    std::vector<qint64> starts;
    QFile file(path);
    unsigned char first[kPageHeaderBytes];
    if (!file.open(QIODevice::ReadOnly) ||
        file.read(reinterpret_cast<char*>(first), kPageHeaderBytes) != kPageHeaderBytes ||
        !isPageHeader(first, kPageHeaderBytes) || !(first[5] & kBeginsStream))
        return starts;
    starts.push_back(0);
    if (lastSerial(file, serialAt(first)) == serialAt(first))
        return starts;
    const qint64 size = file.size();
    std::vector<unsigned char> buffer;
    qint64 bufferStart = 0;
    bool inLink = false; // a page after the link's opening pages has been seen
    for (qint64 pos = 0; pos + kPageHeaderBytes <= size;) {
        if (pos + kLongestPageHeader > bufferStart + qint64(buffer.size()) &&
            bufferStart + qint64(buffer.size()) < size) {
            buffer.resize(size_t(std::min(kChunkBytes, size - pos)));
            if (!file.seek(pos) || file.read(reinterpret_cast<char*>(buffer.data()),
                                             qint64(buffer.size())) != qint64(buffer.size()))
                break;
            bufferStart = pos;
        }
        const unsigned char* header = buffer.data() + (pos - bufferStart);
        const qint64 available = bufferStart + qint64(buffer.size()) - pos;
        if (!isPageHeader(header, available) || available < kPageHeaderBytes + header[26])
            break;
        const bool begins = header[5] & kBeginsStream;
        if (begins && inLink)
            starts.push_back(pos);
        inLink = !begins;
        const int segments = header[26];
        qint64 body = 0;
        for (int i = 0; i < segments; ++i)
            body += header[kPageHeaderBytes + i];
        pos += kPageHeaderBytes + segments + body;
    }
    return starts;
}

} // namespace audio
