// Full volume leaves the samples untouched, so the output stays bit-identical to the decode.
#include "VolumeStage.h"

namespace audio {

OutputVolume VolumeStage::volume() const {
    const quint32 packed = packed_.load();
    return {quint16(packed & 0xFFFF), quint16(packed >> 16)};
}

void VolumeStage::setVolume(OutputVolume volume) {
    packed_ = quint32(volume.left) | (quint32(volume.right) << 16);
}

qint64 VolumeStage::pull(float* dest, qint64 maxFrames) {
    const qint64 frames = inner_.pull(dest, maxFrames);
    const OutputVolume v = volume();
    if (v.left == 0xFFFF && v.right == 0xFFFF)
        return frames;
    const float left = v.left / 65535.0f;
    const float right = v.right / 65535.0f;
    for (qint64 i = 0; i < frames; ++i) {
        dest[2 * i] *= left;
        dest[2 * i + 1] *= right;
    }
    return frames;
}

} // namespace audio
