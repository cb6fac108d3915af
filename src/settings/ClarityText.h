// The clarity filters as the words a command line, a bus client and the settings file use:
// "speech-level=on,noise=on,low-cut=on,channel=left".
#pragma once

#include "engine/ClaritySettings.h"

#include <QString>
#include <optional>

namespace clarity {

// Applies the words of `text` to `base`: the parts it names change, the others keep theirs.
// "all=on" and "all=off" switch the four together. Nothing (and a one-line reason in `error`)
// for an unknown word or value.
std::optional<audio::ClaritySettings> parse(const QString& text, audio::ClaritySettings base,
                                            QString* error = nullptr);
// Every part named, in the order of the command line's example.
QString format(audio::ClaritySettings settings);

// The channel as its word, and back (nothing for an unknown word).
QString channelWord(audio::ClarityChannel channel);
std::optional<audio::ClarityChannel> channelFromWord(const QString& word);

// The typist's "all": every filter on, the channel as it was chosen (both when none was).
audio::ClaritySettings allOn(audio::ClaritySettings base);

} // namespace clarity
