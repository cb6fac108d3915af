// Picks the sound output from HORCH_AUDIO and what the machine offers.
#include "AudioOutput.h"
#include "NullOutput.h"
#include "PulseOutput.h"

#include <QByteArray>
#include <QtGlobal>

namespace audio {

OutputChoice chooseOutput() {
    const QByteArray wanted = qgetenv("HORCH_AUDIO").trimmed().toLower();
    if (wanted == "null")
        return {std::make_unique<NullOutput>(), OutputProblem::None, {}};
    auto reconnect = []() -> std::unique_ptr<AudioOutput> { return PulseOutput::connect(); };
    if (auto pulse = PulseOutput::connect())
        return {std::move(pulse), OutputProblem::None, reconnect};
    return {std::make_unique<NullOutput>(), OutputProblem::NoSoundServer, reconnect};
}

} // namespace audio
