// Picks the sound output from HORCH_AUDIO and what the machine offers.
#include "AudioOutput.h"
#include "NullOutput.h"
#include "PulseOutput.h"

#include <QByteArray>
#include <QtGlobal>

namespace audio {

OutputChoice chooseOutput(const OutputWish& wish) {
    // Any case of "null", with spaces around it, gives the silent output and no reconnect.
    if (wish.kind.trimmed().toLower() == "null")
        return {std::make_unique<NullOutput>(), OutputProblem::None, {}};
    const QByteArray server = wish.server;
    // Captures a copy of the server name, so a later reconnect can try the same server even when
    // the first attempt failed and the silent output stands in.
    auto reconnect = [server]() -> std::unique_ptr<AudioOutput> {
        return PulseOutput::connect(server);
    };
    if (auto pulse = PulseOutput::connect(server))
        return {std::move(pulse), OutputProblem::None, reconnect};
    return {std::make_unique<NullOutput>(), OutputProblem::NoSoundServer, reconnect};
}

} // namespace audio
