// The length of a dictation before the engine's libraries are loaded, where the frame headers
// tell it exactly as the engine will (an MPEG audio file of one part), read on a thread of its
// own: the window shows it while the engine loads. Every other file waits for the engine.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QThread;

namespace audio {

class LengthAhead : public QObject {
    Q_OBJECT

public:
    // The length in milliseconds that the engine will report for `path` once it has opened it;
    // none where only the engine can tell (another kind of file, joined parts, no frames).
    static std::optional<qint64> read(const QString& path);

    explicit LengthAhead(QObject* parent = nullptr);
    // Waits for a reading still under way.
    ~LengthAhead() override;

    // Reads `path` on a thread of its own; `known` follows where the length can be told. One
    // reading at a time: a call while one is under way does nothing.
    void start(const QString& path);

signals:
    void known(const QString& path, qint64 ms);

private:
    QThread* reading_ = nullptr;
};

} // namespace audio
