// The media player the transport drives: open a file, play, pause, seek and report times in ms.
#pragma once

#include "ClaritySettings.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <stdexcept>

namespace audio {

// Thrown by Open when a file cannot be played; what() is a sentence a user can read.
class PlayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Left and right output volume, each 0 (silent) to 65535 (full), as the wave-out volume had it.
struct OutputVolume {
    quint16 left = 0xFFFF;
    quint16 right = 0xFFFF;
};

// The tempo range in percent; at kNormalTempo the decoded samples sound unchanged.
inline constexpr int kMinTempo = 50;
inline constexpr int kMaxTempo = 200;
inline constexpr int kNormalTempo = 100;
// The tempo is offered in steps of this many percent.
inline constexpr int kTempoStep = 5;

// Every call comes from the UI thread and returns within a few milliseconds.
class Player {
public:
    virtual ~Player() = default;

    virtual void setFileName(const QString& path) = 0;
    virtual QString fileName() const = 0;

    // Opens the file named by fileName(); throws PlayerError when it cannot be played.
    virtual void Open() = 0;
    // Throws PlayerError when `path` holds no sound this player can decode; the open file, its
    // position and its sound stay as they are. What the probe opened may be kept for an Open()
    // of the same file that follows, until forgetProbe().
    virtual void probe(const QString& path) const = 0;
    // Lets go of what the last probe kept; its file is no longer held open.
    virtual void forgetProbe() const {}
    // Closes the media; does nothing when none is open.
    virtual void Close() = 0;
    // Starts or resumes at Position(); at the end it stays at the end.
    virtual void Play() = 0;
    // Pauses at once; Position() stays at the first sample not heard.
    virtual void Stop() = 0;

    // What the listener has heard, in ms from the start of the media.
    virtual qint64 Position() const = 0;
    // Sample-exact seek; below 0 means 0, beyond the end means the end.
    virtual void setPosition(qint64 ms) = 0;
    // Exact length in ms; 0 when nothing is open.
    virtual qint64 Length() const = 0;
    // Where the usable file ends before Length(), in ms (a stream joined on that cannot follow,
    // a damaged stretch); -1 while the file is known to play to its end.
    virtual qint64 usableEndMs() const { return -1; }

    virtual bool isOpen() const = 0;

    virtual OutputVolume volume() const = 0;
    virtual void setVolume(OutputVolume volume) = 0;

    // Playback speed in percent with the pitch kept. Position, setPosition and Length stay in the
    // media's own time at every tempo.
    virtual int tempo() const = 0;
    // Held to kMinTempo..kMaxTempo and kept across files; while playing it is heard within a few
    // tens of milliseconds.
    virtual void setTempo(int percent) = 0;

    // The clarity filters, all off until switched on; kept across files. While playing a switch is
    // heard within a few tens of milliseconds, and every position stays the media's own.
    virtual ClaritySettings clarity() const { return {}; }
    // False (with the reason in `why`) when the filters cannot be had: then all stay off.
    virtual bool setClarity(ClaritySettings settings, QString* why = nullptr) {
        (void)settings;
        (void)why;
        return true;
    }

    // True from the moment the sound server went away until a play press finds one again;
    // Play() leaves the player paused meanwhile.
    virtual bool soundServerLost() const { return false; }
    // `lost` runs from the event loop of the thread that made the player, once for each time the
    // sound server goes away (while playing, or found gone at a play press). The player has
    // paused at the heard position by then.
    virtual void setSoundServerLostHandler(std::function<void()> lost) { (void)lost; }
};

} // namespace audio
