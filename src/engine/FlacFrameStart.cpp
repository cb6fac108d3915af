// Ogg pages carry one timestamp for the packets they end, which the reader spreads back over
// the FLAC frames by a guess; each frame's header states its place exactly.
#include "FlacFrameStart.h"

#include <cstring>

namespace audio {

qint64 flacFrameStart(const unsigned char* data, int size, int fixedBlockSize) {
    if (size < 5 || data[0] != 0xFF || (data[1] & 0xFE) != 0xF8)
        return -1;
    const bool variable = data[1] & 0x01;
    // The number follows in UTF-8's form, stretched to 36 bits.
    const unsigned char lead = data[4];
    int more = 0;
    qint64 value = 0;
    if (lead < 0x80)
        value = lead;
    else if ((lead & 0xE0) == 0xC0)
        value = lead & 0x1F, more = 1;
    else if ((lead & 0xF0) == 0xE0)
        value = lead & 0x0F, more = 2;
    else if ((lead & 0xF8) == 0xF0)
        value = lead & 0x07, more = 3;
    else if ((lead & 0xFC) == 0xF8)
        value = lead & 0x03, more = 4;
    else if ((lead & 0xFE) == 0xFC)
        value = lead & 0x01, more = 5;
    else if (lead == 0xFE)
        more = 6;
    else
        return -1;
    if (5 + more > size)
        return -1;
    for (int i = 0; i < more; ++i) {
        const unsigned char next = data[5 + i];
        if ((next & 0xC0) != 0x80)
            return -1;
        value = (value << 6) | (next & 0x3F);
    }
    if (variable)
        return value;
    return fixedBlockSize > 0 ? value * fixedBlockSize : -1;
}

int flacBlockSize(const unsigned char* streamInfo, int size) {
    if (size >= 8 && std::memcmp(streamInfo, "fLaC", 4) == 0) {
        streamInfo += 8;
        size -= 8;
    }
    if (size < 4)
        return 0;
    const int smallest = (streamInfo[0] << 8) | streamInfo[1];
    const int largest = (streamInfo[2] << 8) | streamInfo[3];
    return smallest == largest ? smallest : 0;
}

} // namespace audio
