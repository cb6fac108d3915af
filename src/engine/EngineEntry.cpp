// The engine library's one entry: the program resolves it at run time.
#include "AudioPlayer.h"
#include "Engine.h"

namespace {

std::unique_ptr<audio::Player> makePlayer(audio::OutputChoice choice) {
    return std::make_unique<audio::AudioPlayer>(std::move(choice));
}

const audio::EngineFunctions kFunctions{&audio::chooseOutput, &makePlayer, &audio::openMediaSource,
                                        &audio::readMediaTags};

} // namespace

extern "C" __attribute__((visibility("default"))) const audio::EngineFunctions*
horch_engine_functions() {
    return &kFunctions;
}
