// The contract between the player and a sound device: it pulls stereo float frames on its own
// thread and tells how many of them have been heard.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace audio {

// Where an output takes its frames from; called on the output's own thread.
class FrameSupply {
public:
    virtual ~FrameSupply() = default;
    // Copies up to `maxFrames` interleaved stereo frames into `dest`; 0 when none are ready.
    virtual qint64 pull(float* dest, qint64 maxFrames) = 0;
    // True when no frame will ever come again (the end of the media has been handed out).
    virtual bool exhausted() const = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Prepares a paused stereo float stream at `sampleRate`; false when the device refuses.
    virtual bool configure(int sampleRate) = 0;
    // Begins to sound what `supply` gives; heardFrames() counts from 0 again.
    virtual void start(FrameSupply& supply) = 0;
    // Silences at once and drops what was not heard; returns heardFrames() at that moment.
    // The supply is not touched after it returns.
    virtual qint64 halt() = 0;
    // Frames the listener has heard since start(): what was written minus what is still queued.
    virtual qint64 heardFrames() const = 0;
    // How long a frame written now may wait before it is heard, at most.
    virtual int latencyMs() const { return 0; }
    // True once the supply is exhausted and everything written has been heard.
    virtual bool drained() const = 0;
    // True once the sound server has gone away; the output then sounds nothing, heardFrames()
    // stays where the listener last was, and only a fresh output sounds again.
    virtual bool lost() const { return false; }
    // `notice` runs on the output's own thread at the moment it is lost, so it may only pass the
    // news on.
    virtual void setLossNotice(std::function<void()> notice) { (void)notice; }
};

enum class OutputKind { Pulse, Null };

// Why the wanted output could not be had; the window says it in the user's language.
enum class OutputProblem { None, NoSoundServer };

struct OutputChoice {
    std::unique_ptr<AudioOutput> output;
    OutputProblem problem = OutputProblem::None;
    // Makes a fresh output to the sound server, nullptr while none answers; empty where the
    // choice is fixed.
    std::function<std::unique_ptr<AudioOutput>()> reconnect;
};

// The output the environment asks for, taken when the program starts: the choice may be made
// later on another thread.
struct OutputWish {
    QByteArray kind;   // HORCH_AUDIO
    QByteArray server; // PULSE_SERVER; empty: the sound server's own default
    static OutputWish fromEnvironment() {
        return {qgetenv("HORCH_AUDIO"), qgetenv("PULSE_SERVER")};
    }
};

// HORCH_AUDIO=pulse|null chooses; unset means PulseAudio, and the null output with the problem
// NoSoundServer when no sound server answers. Without HORCH_AUDIO=null the choice can reconnect.
OutputChoice chooseOutput(const OutputWish& wish = OutputWish::fromEnvironment());

} // namespace audio
