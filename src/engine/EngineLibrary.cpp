/*
 * Hands out the engine's function table, opened once per program.
 */
#include "Engine.h"
#include "ProgramModule.h"

namespace audio {

const EngineFunctions* engineFunctions(QString* why) {
    return programModuleOnce<EngineFunctions>(kEngineLibrary, kEngineEntry, why);
}

} // namespace audio
