// The same walk of the frame headers as the engine's MP3 reader, without its decoder: the length
// it gives is the one the opened file will have, to the millisecond.
#include "LengthAhead.h"

#include "Mp3FrameIndex.h"

#include <QThread>
#include <memory>

namespace audio {

std::optional<qint64> LengthAhead::read(const QString& path) {
    if (!looksLikeMpegAudio(path))
        return std::nullopt;
    Mp3FrameIndex index;
    if (!index.build(path) || index.nextPart() >= 0 || index.lengthFrames() <= 0 ||
        index.sampleRate() <= 0)
        return std::nullopt;
    return index.lengthFrames() * 1000 / index.sampleRate();
}

LengthAhead::LengthAhead(QObject* parent) : QObject(parent) {}

LengthAhead::~LengthAhead() {
    if (reading_)
        reading_->wait();
}

void LengthAhead::start(const QString& path) {
    if (reading_ || path.isEmpty())
        return;
    auto length = std::make_shared<std::optional<qint64>>();
    reading_ = QThread::create([path, length] { *length = read(path); });
    reading_->setParent(this);
    connect(reading_, &QThread::finished, this, [this, path, length] {
        reading_->deleteLater();
        reading_ = nullptr;
        if (*length)
            emit known(path, **length);
    });
    reading_->start(QThread::LowPriority);
}

} // namespace audio
