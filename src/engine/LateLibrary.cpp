/*
 * Opens the library once, on the first open(), and looks up its functions, keeping in problem_ the
 * first reason anything failed.
 */
#include "LateLibrary.h"

#include <dlfcn.h>
#include <utility>

LateLibrary::LateLibrary(QByteArray soname) : soname_(std::move(soname)) {}

bool LateLibrary::open() {
    if (!handle_) {
        handle_ = dlopen(soname_.constData(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle_)
            problem_ = QString::fromLocal8Bit(dlerror());
    }
    return handle_ != nullptr;
}

void* LateLibrary::symbol(const char* name) {
    void* found = handle_ ? dlsym(handle_, name) : nullptr;
    // A loader error already recorded is kept, not replaced by this lookup's message.
    if (!found && problem_.isEmpty())
        problem_ = QStringLiteral("%1 lacks %2.").arg(soname(), QLatin1String(name));
    return found;
}
