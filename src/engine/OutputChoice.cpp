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
        return {std::make_unique<NullOutput>(), QString()};
    if (auto pulse = PulseOutput::connect())
        return {std::move(pulse), QString()};
    return {std::make_unique<NullOutput>(),
            QStringLiteral("No sound server answered, so the dictation plays silently. "
                           "Start PulseAudio or PipeWire and open Horchwerk again.")};
}

} // namespace audio
