/*
 * Loads the update library once and returns its function table.
 */
#include "update/UpdateLibrary.h"

#include "engine/ProgramModule.h"

const UpdateFunctions* updateFunctions(QString* why) {
    return programModuleOnce<UpdateFunctions>(kUpdateLibrary, kUpdateEntry, why);
}
