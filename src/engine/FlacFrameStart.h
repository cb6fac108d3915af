// The first sample of a FLAC frame, as its own header numbers it.
#pragma once

#include <QtGlobal>

namespace audio {

// `fixedBlockSize` is the stream's block size (from its STREAMINFO), by which a fixed-blocksize
// stream's frame number counts; -1 when the bytes are no FLAC frame header.
qint64 flacFrameStart(const unsigned char* data, int size, int fixedBlockSize);

// The block size of a fixed-blocksize stream from its STREAMINFO (with or without the "fLaC"
// marker and block header in front), or 0.
int flacBlockSize(const unsigned char* streamInfo, int size);

} // namespace audio
