// What the program takes from the engine's library, which it opens at run time once its window
// is up: FFmpeg, the sound server's client and the stretcher are loaded with it, not before main.
#pragma once

#include "AudioOutput.h"
#include "MediaSource.h"
#include "MediaTags.h"
#include "Player.h"

namespace audio {

struct EngineFunctions {
    OutputChoice (*chooseOutput)(const OutputWish& wish);
    std::unique_ptr<Player> (*makePlayer)(OutputChoice choice);
    std::unique_ptr<MediaSource> (*openMediaSource)(const QString& path);
    MediaTags (*readMediaTags)(const QString& path);
};

// The library's file name, and the one function it is looked up by.
inline constexpr char kEngineLibrary[] = "libhorch-engine.so";
inline constexpr char kEngineEntry[] = "horch_engine_functions";

// Opens the engine's library once (beside the program, one folder up, or in ../lib/horchwerk);
// any thread may ask, a second waits for the first. nullptr with the reason in `why` when it
// cannot be had.
const EngineFunctions* engineFunctions(QString* why = nullptr);

} // namespace audio
