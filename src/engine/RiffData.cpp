// A handful of 8-byte reads: the chunks before the data are the format and a few tags. Knowing the
// data's end keeps the reader from searching whatever follows it (a run of zeros a gigabyte long
// takes the general reader minutes, 8 bytes at a time).
#include "RiffData.h"

#include <QFile>
#include <cstring>

namespace audio {
namespace {

// Chunks looked at before the data; a WAVE file has a few.
constexpr int kMostChunks = 64;

quint32 littleEndian32(const unsigned char* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

} // namespace

RiffData findRiffData(const QString& path) {
    QFile file(path);
    unsigned char header[12];
    if (!file.open(QIODevice::ReadOnly) || file.read(reinterpret_cast<char*>(header), 12) != 12 ||
        std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return {};
    const qint64 size = file.size();
    qint64 pos = 12;
    for (int i = 0; i < kMostChunks && pos + 8 <= size; ++i) {
        unsigned char chunk[8];
        if (!file.seek(pos) || file.read(reinterpret_cast<char*>(chunk), 8) != 8)
            break;
        const qint64 bytes = littleEndian32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            const bool open = bytes == 0 || bytes == 0xFFFFFFFF;
            return {RiffData::Kind::Found, open ? 0 : std::min(size, pos + 8 + bytes)};
        }
        if (std::memcmp(chunk, "\0\0\0\0", 4) == 0)
            return {RiffData::Kind::Missing, 0};
        pos += 8 + bytes + (bytes & 1);
    }
    return {pos + 8 > size ? RiffData::Kind::Missing : RiffData::Kind::NotWave, 0};
}

} // namespace audio
