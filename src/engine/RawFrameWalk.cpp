// Frame sizes come from the headers alone: ADTS states each frame's length, AMR's table byte
// names its mode and so its size.
#include "RawFrameWalk.h"

#include <QFile>
#include <array>
#include <cstring>
#include <limits>

namespace audio {
namespace {

// As far as the MP3 index goes; a longer file is measured the general way.
constexpr qint64 kLargestFile = std::numeric_limits<quint32>::max();
constexpr qint64 kChunkBytes = 1 << 20;
constexpr int kAdtsRates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                16000, 12000, 11025, 8000,  7350,  0,     0,     0};
// Bytes per frame with its table byte, by mode, as the reader splits them. The modes after the
// speech modes are pauses (comfort noise, no data): the decoder refuses them, but each keeps its
// 20 ms, as on the recorder's clock.
constexpr int kAmrNbBytes[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 1, 1, 1, 1, 1, 1, 1};
constexpr int kAmrWbBytes[16] = {18, 24, 33, 37, 41, 47, 51, 59, 61, 6, 1, 1, 1, 1, 1, 1};
constexpr int kAmrNbSpeechModes = 8;
constexpr int kAmrWbSpeechModes = 9;

struct FrameInfo {
    int bytes = 0;   // 0: not a frame this walk takes
    int samples = 0; // at `rate`
    int rate = 0;
    bool heard = true; // false for a pause frame, which decodes to nothing
};

FrameInfo adtsFrame(const unsigned char* p, qint64 available) {
    if (available < 7 || p[0] != 0xFF || (p[1] & 0xF6) != 0xF0)
        return {};
    const int rate = kAdtsRates[(p[2] >> 2) & 0x0F];
    const int bytes = ((p[3] & 0x03) << 11) | (p[4] << 3) | (p[5] >> 5);
    const int header = (p[1] & 0x01) ? 7 : 9;
    if (rate == 0 || bytes <= header)
        return {};
    return {bytes, 1024 * ((p[6] & 0x03) + 1), rate};
}

FrameInfo amrFrame(const unsigned char* p, qint64 available, bool wide) {
    if (available < 1 || (p[0] & 0x83) != 0)
        return {};
    const int mode = (p[0] >> 3) & 0x0F;
    return wide ? FrameInfo{kAmrWbBytes[mode], 320, 16000, mode < kAmrWbSpeechModes}
                : FrameInfo{kAmrNbBytes[mode], 160, 8000, mode < kAmrNbSpeechModes};
}

} // namespace

bool RawFrameWalk::walk(const QString& path, Kind kind) {
    rate_ = 0;
    samples_ = 0;
    marks_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile)
        return false;
    const qint64 size = file.size();
    qint64 pos = 0;
    if (kind != Kind::Adts) {
        const QByteArray magic = kind == Kind::AmrNb ? "#!AMR\n" : "#!AMR-WB\n";
        if (file.read(magic.size()) != magic)
            return false;
        pos = magic.size();
    }
    std::vector<unsigned char> buffer;
    qint64 bufferStart = 0;
    qint64 sinceMark = std::numeric_limits<qint64>::max();
    qint64 time = 0; // the frames' samples so far, pauses included
    while (pos < size) {
        // Keeps at least one whole frame (under 8 KB) ahead of `pos` in the buffer.
        if (pos + 8192 > bufferStart + qint64(buffer.size()) &&
            bufferStart + qint64(buffer.size()) < size) {
            const qint64 want = std::min(kChunkBytes, size - pos);
            buffer.resize(size_t(want));
            if (!file.seek(pos) || file.read(reinterpret_cast<char*>(buffer.data()), want) != want)
                return false;
            bufferStart = pos;
        }
        const unsigned char* p = buffer.data() + (pos - bufferStart);
        const qint64 available = bufferStart + qint64(buffer.size()) - pos;
        const FrameInfo frame = kind == Kind::Adts ? adtsFrame(p, available)
                                                   : amrFrame(p, available, kind == Kind::AmrWb);
        if (frame.bytes == 0 || frame.bytes > available || (rate_ != 0 && frame.rate != rate_))
            return false;
        rate_ = frame.rate;
        if (sinceMark >= rate_ / 4) {
            marks_.push_back({pos, time});
            sinceMark = 0;
        }
        sinceMark += frame.samples;
        time += frame.samples;
        if (frame.heard) // a pause at the very end is no part of the length
            samples_ = time;
        pos += frame.bytes;
    }
    return samples_ > 0;
}

} // namespace audio
