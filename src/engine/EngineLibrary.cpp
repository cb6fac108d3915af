// dlopen with RTLD_LOCAL: the engine's FFmpeg and PulseAudio symbols stay its own.
#include "Engine.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>

namespace audio {
namespace {

// The program's folder, read from the kernel: there may be no application object yet.
QString programFolder() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

struct Loaded {
    const EngineFunctions* functions = nullptr;
    QString why;
};

Loaded load() {
    const QString folder = programFolder();
    const QString name = QString::fromLatin1(kEngineLibrary);
    // Beside the program in a build, one up for the tests' programs, lib/horchwerk when installed.
    const QStringList candidates = {folder + QLatin1Char('/') + name,
                                    folder + QStringLiteral("/../") + name,
                                    folder + QStringLiteral("/../lib/horchwerk/") + name};
    Loaded loaded;
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        // Bound lazily: the loader's lock, which every other dlopen of the program (Qt's plugins)
        // waits for, is held for the libraries' load, not for resolving every function of FFmpeg.
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            loaded.why = QString::fromLocal8Bit(dlerror());
            return loaded;
        }
        using Entry = const EngineFunctions* (*)();
        if (auto entry = reinterpret_cast<Entry>(dlsym(handle, kEngineEntry))) {
            loaded.functions = entry();
            return loaded;
        }
        loaded.why = QStringLiteral("%1 lacks %2.").arg(path, QLatin1String(kEngineEntry));
        return loaded;
    }
    loaded.why = QStringLiteral("The sound engine (%1) was not found beside %2.").arg(name, folder);
    return loaded;
}

} // namespace

const EngineFunctions* engineFunctions(QString* why) {
    static const Loaded loaded = load();
    if (!loaded.functions && why)
        *why = loaded.why;
    return loaded.functions;
}

} // namespace audio
