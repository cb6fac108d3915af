// Writers give each link its own serial numbers, so the links are found by halving: a page whose
// serial the link before does not have lies at or after the next link's start. A file whose last
// page has a serial of its first link is one link and costs a few reads; each further link costs
// some twenty small reads, whatever the file's size. Where no page stands where one must (damaged
// data), every page header from the start is walked instead: a page that begins a stream after
// pages of an earlier stream starts a new link, and a damaged page ends the walk.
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
// A page holds at most 65,307 bytes: a page starts within this many bytes of any place.
constexpr qint64 kLongestPage = 66 * 1024;
constexpr qint64 kChunkBytes = 1 << 20;
// The halving ends when the stretch is this short; its pages are walked one by one.
constexpr qint64 kWalkBytes = 256 * 1024;
// No recording is joined from more parts (the player opens at most 512).
constexpr size_t kMostLinks = 512;
// Streams in one link (sound, pictures, an index stream) that are looked at.
constexpr size_t kMostStreams = 64;

quint32 serialAt(const unsigned char* page) {
    return quint32(page[14]) | (quint32(page[15]) << 8) | (quint32(page[16]) << 16) |
           (quint32(page[17]) << 24);
}

bool isPageHeader(const unsigned char* p, qint64 available) {
    return available >= kPageHeaderBytes && std::memcmp(p, "OggS", 4) == 0 && p[4] == 0;
}

// The bytes of the page whose whole header is at `header`.
qint64 pageBytes(const unsigned char* header) {
    qint64 bytes = kPageHeaderBytes + header[26];
    for (int i = 0; i < header[26]; ++i)
        bytes += header[kPageHeaderBytes + i];
    return bytes;
}

struct Page {
    qint64 pos = -1; // -1: none
    qint64 next = 0; // the byte after it
    quint32 serial = 0;
    bool begins = false;
};

Page pageOf(const unsigned char* header, qint64 pos) {
    return {pos, pos + pageBytes(header), serialAt(header), bool(header[5] & kBeginsStream)};
}

// The page whose header starts exactly at `pos`.
Page pageAt(QFile& file, qint64 pos) {
    unsigned char header[kLongestPageHeader];
    const qint64 got =
        file.seek(pos) ? file.read(reinterpret_cast<char*>(header), kLongestPageHeader) : 0;
    if (!isPageHeader(header, got) || got < kPageHeaderBytes + header[26])
        return {};
    return pageOf(header, pos);
}

// The first page at or after `from` that another page header or the end of the file follows, so
// that bytes inside a packet that merely look like a header are passed over.
Page pageFrom(QFile& file, qint64 from) {
    if (!file.seek(from))
        return {};
    const QByteArray window = file.read(2 * kLongestPage);
    const auto* bytes = reinterpret_cast<const unsigned char*>(window.constData());
    for (qsizetype at = window.indexOf("OggS"); at >= 0; at = window.indexOf("OggS", at + 1)) {
        const qint64 available = window.size() - at;
        if (!isPageHeader(bytes + at, available) || available < kPageHeaderBytes + bytes[at + 26])
            continue;
        const Page page = pageOf(bytes + at, from + at);
        const qint64 next = page.next - from;
        if (page.next == file.size() ||
            (next < window.size() && isPageHeader(bytes + next, window.size() - next)))
            return page;
    }
    return {};
}

// The file's last page, from a look at its end.
Page lastPage(QFile& file) {
    const qint64 from = std::max<qint64>(0, file.size() - kLongestPage);
    if (!file.seek(from))
        return {};
    const QByteArray tail = file.read(kLongestPage);
    const auto* bytes = reinterpret_cast<const unsigned char*>(tail.constData());
    // From the end backwards; a negative start would count from the end again, so the search
    // stops after the tail's first byte.
    for (qsizetype at = tail.lastIndexOf("OggS"); at >= 0;
         at = at > 0 ? tail.lastIndexOf("OggS", at - 1) : -1)
        if (isPageHeader(bytes + at, tail.size() - at) &&
            tail.size() - at >= kPageHeaderBytes + bytes[at + 26])
            return pageOf(bytes + at, from + at);
    return {};
}

// The serial numbers of the link starting at `start`: those of the pages that begin it.
std::vector<quint32> linkSerials(QFile& file, qint64 start) {
    std::vector<quint32> serials;
    for (Page page = pageAt(file, start);
         page.pos >= 0 && page.begins && serials.size() < kMostStreams;
         page = pageAt(file, page.next))
        serials.push_back(page.serial);
    return serials;
}

bool contains(const std::vector<quint32>& serials, quint32 serial) {
    return std::find(serials.begin(), serials.end(), serial) != serials.end();
}

// Every page header from the start.
std::vector<qint64> walkAllPages(QFile& file) {
    std::vector<qint64> starts{0};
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
        pos += pageBytes(header);
    }
    return starts;
}

} // namespace

std::vector<qint64> oggLinkStarts(const QString& path) {
    QFile file(path);
    unsigned char first[kPageHeaderBytes];
    if (!file.open(QIODevice::ReadOnly) ||
        file.read(reinterpret_cast<char*>(first), kPageHeaderBytes) != kPageHeaderBytes ||
        !isPageHeader(first, kPageHeaderBytes) || !(first[5] & kBeginsStream))
        return {};
    std::vector<qint64> starts{0};
    const Page last = lastPage(file);
    std::vector<quint32> serials = linkSerials(file, 0);
    while (last.pos >= 0 && !contains(serials, last.serial) && starts.size() < kMostLinks) {
        // `in` is a page of the link, `out` one after its end.
        qint64 in = starts.back(), out = last.pos;
        while (out - in > kWalkBytes) {
            const Page middle = pageFrom(file, in + (out - in) / 2);
            if (middle.pos < 0 || middle.pos >= out)
                return walkAllPages(file);
            (contains(serials, middle.serial) ? in : out) = middle.pos;
        }
        Page page = pageAt(file, in);
        while (page.pos >= 0 && page.pos < out && contains(serials, page.serial))
            page = pageAt(file, page.next);
        if (page.pos < 0 || page.pos > out || !page.begins)
            return walkAllPages(file);
        starts.push_back(page.pos);
        serials = linkSerials(file, page.pos);
    }
    return starts;
}

} // namespace audio
