#include "ProgramModule.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>

namespace {

// The program's folder, read from the kernel: there may be no application object yet.
QString programFolder() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

const void* openProgramModule(const char* fileName, const char* entry, QString& why) {
    const QString folder = programFolder();
    const QString name = QString::fromLatin1(fileName);
    const QStringList candidates = {folder + QLatin1Char('/') + name,
                                    folder + QStringLiteral("/../") + name,
                                    folder + QStringLiteral("/../lib/horchwerk/") + name};
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        // Bound lazily: the loader's lock, which every other dlopen of the program (Qt's plugins)
        // waits for, is held for the libraries' load, not for resolving every function they have.
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            why = QString::fromLocal8Bit(dlerror());
            return nullptr;
        }
        using Entry = const void* (*)();
        if (auto found = reinterpret_cast<Entry>(dlsym(handle, entry)))
            return found();
        why = QStringLiteral("%1 lacks %2.").arg(path, QLatin1String(entry));
        return nullptr;
    }
    why = QStringLiteral("%1 was not found beside %2.").arg(name, folder);
    return nullptr;
}
