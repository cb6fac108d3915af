// The program's own libraries that it opens at run time, so that what they load (FFmpeg, the
// network stack) costs nothing before the window shows.
#pragma once

#include <QString>

// Opens the library `fileName` of this program (beside it in a build, one folder up for the
// tests' programs, in ../lib/horchwerk when installed) and returns what its function `entry`
// hands out; nullptr with the reason in `why` when it cannot be had. Bound lazily and kept
// apart (RTLD_LOCAL): its libraries' symbols stay its own.
const void* openProgramModule(const char* fileName, const char* entry, QString& why);

// The same, opened once for each table of functions that a library hands out: any thread may ask,
// a second waits for the first.
template <typename Functions>
const Functions* programModuleOnce(const char* fileName, const char* entry, QString* why) {
    struct Loaded {
        const Functions* functions = nullptr;
        QString why;
    };
    static const Loaded loaded = [&] {
        Loaded opened;
        opened.functions =
            static_cast<const Functions*>(openProgramModule(fileName, entry, opened.why));
        return opened;
    }();
    if (!loaded.functions && why)
        *why = loaded.why;
    return loaded.functions;
}
