// Which clarity filters the typist has switched on: speech level, noise reduction, low cut and
// the channel heard.
#pragma once

#include <QtGlobal>

namespace audio {

enum class ClarityChannel : quint8 { Both, Left, Right };

struct ClaritySettings {
    bool speechLevel = false;
    bool noise = false;
    bool lowCut = false;
    ClarityChannel channel = ClarityChannel::Both;

    // False when the frames pass untouched.
    bool anyOn() const { return speechLevel || noise || lowCut || channel != ClarityChannel::Both; }
    bool operator==(const ClaritySettings&) const = default;

    // One number, so that another thread can take the settings whole.
    quint32 packed() const {
        return quint32(speechLevel) | quint32(noise) << 1 | quint32(lowCut) << 2 |
               quint32(channel) << 3;
    }
    static ClaritySettings unpacked(quint32 bits) {
        ClaritySettings s;
        s.speechLevel = bits & 1;
        s.noise = bits & 2;
        s.lowCut = bits & 4;
        const quint32 channel = (bits >> 3) & 3;
        s.channel = channel <= quint32(ClarityChannel::Right) ? ClarityChannel(channel)
                                                              : ClarityChannel::Both;
        return s;
    }
};

} // namespace audio
