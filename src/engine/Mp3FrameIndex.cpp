// Frame walk over an MPEG audio file (MP3, and MP2 or MP1 too): one header read per frame,
// buffered, never decoding.
#include "Mp3FrameIndex.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>

namespace audio {

bool looksLikeMpegAudio(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1String("mp2"), Qt::CaseInsensitive) == 0)
        return true;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(3) == "ID3";
}

namespace {

constexpr int kMpeg1Kbps[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kMpeg2Kbps[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr int kMpeg1Layer2Kbps[16] = {0,   32,  48,  56,  64,  80,  96,  112,
                                      128, 160, 192, 224, 256, 320, 384, 0};
constexpr int kMpeg1Layer1Kbps[16] = {0,   32,  64,  96,  128, 160, 192, 224,
                                      256, 288, 320, 352, 384, 416, 448, 0};
constexpr int kMpeg2Layer1Kbps[16] = {0,   32,  48,  56,  64,  80,  96,  112,
                                      128, 144, 160, 176, 192, 224, 256, 0};
constexpr int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
// Offsets are kept in 32 bits (a 4 GB dictation does not exist); frames beyond are not indexed.
constexpr qint64 kLargestOffset = std::numeric_limits<quint32>::max();
constexpr qint64 kMaxFrameBytes = 2881; // MPEG-1 layer III, 320 kbit/s at 32 kHz, padded
// Bytes searched for the first frame after the ID3v2 tag, and for the next one after junk.
constexpr qint64 kMaxLeadingJunk = 64 * 1024;
constexpr qint64 kMaxJunkBetweenFrames = 4 * 1024 * 1024;
// What the layer III decoder adds in front of the signal, beyond the encoder's own delay.
constexpr int kDecoderDelay = 528 + 1;

quint32 bigEndian32(const unsigned char* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

bool sameStream(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// Sequential reads through a file with a little look-ahead, so the walk needs no whole-file copy.
class ByteWindow {
public:
    explicit ByteWindow(QFile& file) : file_(file), size_(file.size()) {}
    qint64 size() const { return size_; }
    // Pointer to `count` bytes at `pos`, or nullptr when the file ends before.
    const unsigned char* at(qint64 pos, int count) {
        if (pos < 0 || pos + count > size_)
            return nullptr;
        if (pos < start_ || pos + count > start_ + qint64(buffer_.size())) {
            start_ = pos;
            buffer_.resize(size_t(std::min<qint64>(kChunk, size_ - pos)));
            if (!file_.seek(pos) || file_.read(reinterpret_cast<char*>(buffer_.data()),
                                               qint64(buffer_.size())) != qint64(buffer_.size()))
                return nullptr;
        }
        return buffer_.data() + (pos - start_);
    }

    // The first byte 0xFF (a possible frame start) from `pos` on, before `limit`; -1 if none.
    qint64 nextSync(qint64 pos, qint64 limit) {
        limit = std::min(limit, size_);
        while (pos < limit) {
            const qint64 n = std::min(kChunk, limit - pos);
            const unsigned char* p = at(pos, int(std::min<qint64>(n, size_ - pos)));
            if (!p)
                return -1;
            if (const void* hit = std::memchr(p, 0xFF, size_t(n)))
                return pos + (static_cast<const unsigned char*>(hit) - p);
            pos += n;
        }
        return -1;
    }

private:
    static constexpr qint64 kChunk = 256 * 1024;
    QFile& file_;
    qint64 size_;
    qint64 start_ = 0;
    std::vector<unsigned char> buffer_;
};

// Consecutive frames mostly repeat their four header bytes (a constant bit rate's frames differ
// at most in the padding bit), so a long file's walk parses each of the last two seen once.
class HeaderCache {
public:
    bool parse(const unsigned char* p, Mp3FrameHeader& h) {
        const quint32 raw = qFromBigEndian<quint32>(p);
        for (const Entry& entry : entries_)
            if (entry.raw == raw) {
                h = entry.header;
                return true;
            }
        if (!parseMp3Header(p, h))
            return false;
        entries_[next_] = {raw, h};
        next_ ^= 1;
        return true;
    }

private:
    struct Entry {
        quint32 raw = 0; // never a header: it lacks the frame sync
        Mp3FrameHeader header;
    };
    Entry entries_[2];
    int next_ = 0;
};

qint64 id3v2Size(ByteWindow& bytes, qint64 at) {
    const unsigned char* p = bytes.at(at, 10);
    if (!p || std::memcmp(p, "ID3", 3) != 0)
        return 0;
    const qint64 size = (qint64(p[6] & 0x7F) << 21) | (qint64(p[7] & 0x7F) << 14) |
                        (qint64(p[8] & 0x7F) << 7) | (p[9] & 0x7F);
    return 10 + size + ((p[5] & 0x10) ? 10 : 0);
}

} // namespace

bool parseMp3Header(const unsigned char* p, Mp3FrameHeader& h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    // Layers I and II exist for MPEG-1 and MPEG-2 only, not for the unofficial MPEG-2.5.
    if (versionBits == 1 || layerBits == 0 || (versionBits == 0 && layerBits != 1) ||
        bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    const bool mpeg1 = versionBits == 3;
    h.version = mpeg1 ? 1 : (versionBits == 2 ? 2 : 25);
    h.layer = 4 - layerBits;
    h.sampleRate = kRates[mpeg1 ? 0 : (versionBits == 2 ? 1 : 2)][rateIndex];
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    const int padding = (p[2] >> 1) & 1;
    if (h.layer == 1) {
        const int kbps = mpeg1 ? kMpeg1Layer1Kbps[bitrateIndex] : kMpeg2Layer1Kbps[bitrateIndex];
        h.samplesPerFrame = 384;
        h.frameBytes = (12 * kbps * 1000 / h.sampleRate + padding) * 4;
    } else if (h.layer == 2) {
        const int kbps = mpeg1 ? kMpeg1Layer2Kbps[bitrateIndex] : kMpeg2Kbps[bitrateIndex];
        h.samplesPerFrame = 1152;
        h.frameBytes = 144 * kbps * 1000 / h.sampleRate + padding;
    } else {
        const int kbps = mpeg1 ? kMpeg1Kbps[bitrateIndex] : kMpeg2Kbps[bitrateIndex];
        h.samplesPerFrame = mpeg1 ? 1152 : 576;
        h.frameBytes = (mpeg1 ? 144 : 72) * kbps * 1000 / h.sampleRate + padding;
    }
    h.sideInfoBytes = mpeg1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    return true;
}

bool Mp3FrameIndex::build(const QString& path, qint64 from) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ByteWindow bytes(file);
    offsets_.clear();
    startSkip_ = 0;

    // A header only counts when the frame after it (or the end of the file) agrees with it.
    auto frameAt = [&](qint64 pos, Mp3FrameHeader& h, const Mp3FrameHeader* expected) {
        const unsigned char* p = bytes.at(pos, 4);
        if (!p || !parseMp3Header(p, h) || (expected && !sameStream(h, *expected)))
            return false;
        const qint64 next = pos + h.frameBytes;
        if (next > bytes.size())
            return false;
        Mp3FrameHeader following;
        const unsigned char* q = bytes.at(next, 4);
        return next + 4 > bytes.size() ||
               (q && parseMp3Header(q, following) && sameStream(h, following)) ||
               (q && std::memcmp(q, "TAG", 3) == 0);
    };

    // The next confirmed frame within `limit` bytes (of the stream `expected` when given).
    auto findFrame = [&](qint64 from, qint64 limit, Mp3FrameHeader& h,
                         const Mp3FrameHeader* expected) {
        for (qint64 at = bytes.nextSync(from, from + limit); at >= 0;
             at = bytes.nextSync(at + 1, from + limit))
            if (frameAt(at, h, expected))
                return at;
        return qint64(-1);
    };

    endsEarly_ = false;
    nextPart_ = -1;
    Mp3FrameHeader h;
    // Whatever is not MP3 (an MP2, a WAV under the wrong name) is told apart within a few frames.
    qint64 pos = findFrame(from + id3v2Size(bytes, from), kMaxLeadingJunk, h, nullptr);
    if (pos < 0)
        return false;
    header_ = h;

    bool firstIsTag = false;
    const unsigned char* first = h.layer == 3 ? bytes.at(pos, h.frameBytes) : nullptr;
    if (first)
        readInfoTag(first, h.frameBytes, h, firstIsTag);
    if (firstIsTag)
        pos += h.frameBytes;
    // A tag frame further on starts another encoded file joined to this one.
    auto startsAPart = [&](qint64 at, const Mp3FrameHeader& frame) {
        if (frame.layer != 3)
            return false;
        const unsigned char* p = bytes.at(at + 4 + frame.sideInfoBytes, 4);
        return p && (std::memcmp(p, "Xing", 4) == 0 || std::memcmp(p, "Info", 4) == 0);
    };

    qint64 xingFrames = xingFrames_;
    // The table is reserved up front, which avoids the doubling peak: for as many frames as the
    // tag frame counts, else as the first audio frame's size fits in (frames are rarely smaller;
    // a tag frame is often written smaller than the audio). Only what can be indexed counts, so
    // a huge (or sparse) file, or a tag that claims too much, asks for no huge table.
    const qint64 indexable = std::max<qint64>(std::min(bytes.size(), kLargestOffset) - pos, 0);
    Mp3FrameHeader firstAudio = h;
    if (const unsigned char* p = bytes.at(pos, 4); firstIsTag && p)
        parseMp3Header(p, firstAudio);
    const qint64 fitting = indexable / std::max(std::min(h.frameBytes, firstAudio.frameBytes), 1);
    offsets_.reserve(size_t(std::min(xingFrames > 0 ? xingFrames : fitting, fitting) + 16));
    qint64 lastEnd = pos;
    HeaderCache headers;
    while (pos + 4 <= bytes.size() && pos + kMaxFrameBytes <= kLargestOffset) {
        const unsigned char* p = bytes.at(pos, 4);
        Mp3FrameHeader next;
        if (p && headers.parse(p, next) && sameStream(next, header_) &&
            pos + next.frameBytes <= bytes.size()) {
            if (startsAPart(pos, next)) {
                nextPart_ = pos;
                break;
            }
            offsets_.push_back(quint32(pos));
            pos += next.frameBytes;
            lastEnd = pos;
            continue;
        }
        // Another stream joined on (other rate or version) cannot go on this one: the usable
        // file ends here, and says so.
        if (frameAt(pos, next, nullptr)) {
            endsEarly_ = true;
            break;
        }
        // Junk or a tag between frames: look for the next frame that is confirmed by its
        // follower, within a bounded stretch.
        const qint64 found = findFrame(pos + 1, kMaxJunkBetweenFrames, next, &header_);
        if (found < 0) {
            endsEarly_ = pos + kMaxJunkBetweenFrames < bytes.size();
            break;
        }
        pos = found;
    }
    if (pos + kMaxFrameBytes > kLargestOffset && pos + 4 <= bytes.size())
        endsEarly_ = true;
    if (offsets_.empty())
        return false;
    offsets_.push_back(quint32(lastEnd)); // the end of the last frame, not of trailing tags
    // Copied to a tight table only when the reserve was well off: the copy is a peak of its own.
    if (offsets_.capacity() - offsets_.size() > offsets_.size() / 8)
        offsets_.shrink_to_fit();
    const qint64 decoded = decodedFrames();
    startSkip_ = std::min(startSkip_, decoded);
    endSample_ = decoded;
    if (hasEncoderDelays_ && xingFrames > 0)
        endSample_ = std::clamp(xingFrames * header_.samplesPerFrame - endPadding_ + kDecoderDelay,
                                startSkip_, decoded);
    return true;
}

void Mp3FrameIndex::readInfoTag(const unsigned char* frame, int available, const Mp3FrameHeader& h,
                                bool& isTagFrame) {
    xingFrames_ = 0;
    hasEncoderDelays_ = false;
    endPadding_ = 0;
    const int vbriAt = 4 + 32;
    if (available >= vbriAt + 4 && std::memcmp(frame + vbriAt, "VBRI", 4) == 0) {
        isTagFrame = true;
        return;
    }
    const int tagAt = 4 + h.sideInfoBytes;
    if (available < tagAt + 8 ||
        (std::memcmp(frame + tagAt, "Xing", 4) != 0 && std::memcmp(frame + tagAt, "Info", 4) != 0))
        return;
    isTagFrame = true;
    const quint32 flags = bigEndian32(frame + tagAt + 4);
    int p = tagAt + 8;
    if (flags & 1) {
        if (p + 4 <= available)
            xingFrames_ = bigEndian32(frame + p);
        p += 4;
    }
    p += (flags & 2) ? 4 : 0;
    p += (flags & 4) ? 100 : 0;
    p += (flags & 8) ? 4 : 0;
    if (p + 24 > available)
        return;
    const unsigned char* version = frame + p;
    if (std::memcmp(version, "LAME", 4) != 0 && std::memcmp(version, "Lavf", 4) != 0 &&
        std::memcmp(version, "Lavc", 4) != 0)
        return;
    const unsigned char* delays = version + 21;
    const int encoderDelay = (delays[0] << 4) | (delays[1] >> 4);
    endPadding_ = ((delays[1] & 0x0F) << 8) | delays[2];
    hasEncoderDelays_ = true;
    startSkip_ = encoderDelay + kDecoderDelay;
}

} // namespace audio
