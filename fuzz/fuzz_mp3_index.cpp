// libFuzzer target: the MP3 frame index on any bytes, and every frame it claims to have found.
#include "FuzzInput.h"
#include "engine/Mp3FrameIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = writeFuzzInput(data, size, QStringLiteral(".mp3"));
    audio::Mp3FrameIndex index;
    if (path.isEmpty() || !index.build(path))
        return 0;
    qint64 bytes = 0;
    for (int i = 0; i < index.frameCount(); ++i)
        bytes += index.frameBytes(i);
    // What the index hands the decoder must lie inside the file.
    if (index.frameCount() > 0 &&
        (index.frameOffset(0) < 0 || index.frameOffset(0) + bytes > qint64(size) ||
         index.lengthFrames() < 0))
        __builtin_trap();
    return 0;
}
