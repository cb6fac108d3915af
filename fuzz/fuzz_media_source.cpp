// libFuzzer target: opening, reading and seeking any bytes, through the MP3 index (first byte
// odd) or the general path. Every read must hand out a bounded block at the position it says.
#include "FuzzInput.h"
#include "engine/MediaSource.h"
#include "engine/Player.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const QString extension = data[0] & 1 ? QStringLiteral(".mp3") : QStringLiteral(".bin");
    const QString path = writeFuzzInput(data + 1, size - 1, extension);
    try {
        auto source = audio::openMediaSource(path);
        const qint64 length = source->lengthFrames();
        for (qint64 target : {qint64(0), length / 2, length - 100, qint64(0)}) {
            source->seek(target);
            qint64 expected = std::clamp<qint64>(target, 0, length);
            for (int reads = 0; reads < 64; ++reads) {
                audio::SampleBlock block;
                if (!source->read(block))
                    break;
                if (block.frames() > 0 && block.start != expected)
                    __builtin_trap();
                if (block.frames() > (1 << 20)) // silence comes in small blocks, chunks are small
                    __builtin_trap();
                expected += block.frames();
            }
        }
    } catch (const audio::PlayerError&) {
    }
    return 0;
}
