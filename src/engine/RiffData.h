// Finds where the samples of a RIFF WAVE file end, from its chunk headers alone.
#pragma once

#include <QString>
#include <QtGlobal>

namespace audio {

struct RiffData {
    enum class Kind { NotWave, Found, Missing };
    Kind kind = Kind::NotWave;
    // The byte after the data chunk (at most the file's size); 0 where its size is left open.
    qint64 end = 0;
};

// Walks the chunks from the start. `Missing`: a WAVE file whose chunks run into zeros or past the
// file's end before any data chunk, so it holds no samples.
RiffData findRiffData(const QString& path);

} // namespace audio
