// The smallest dictation the engine opens with an exact length (a mono 8 kHz WAV of silence),
// written where a test wants one, and dated back where it wants an old one.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTest>
#include <ctime>
#include <utime.h>

inline QByteArray silentWav(int seconds) {
    const quint32 rate = 8000;
    const quint32 bytes = rate * 2 * quint32(seconds);
    QByteArray data;
    auto u32 = [&](quint32 v) { data.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { data.append(reinterpret_cast<const char*>(&v), 2); };
    data.append("RIFF");
    u32(36 + bytes);
    data.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    data.append("data");
    u32(bytes);
    data.append(QByteArray(int(bytes), '\0'));
    return data;
}

inline void writeSilentWav(const QString& path, int seconds) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(silentWav(seconds));
}

// Dates the file back, as a copy finished long ago or a claim left by a killed program.
inline void dateBack(const QString& path, int seconds) {
    const time_t then = time(nullptr) - seconds;
    const utimbuf times{then, then};
    QVERIFY(::utime(QFile::encodeName(path).constData(), &times) == 0);
}
