// The soname comes from the headers the program was built with, so the library loaded is the one
// whose functions these declarations describe.
#include "FilterLibrary.h"

#include <atomic>
#include <dlfcn.h>
#include <mutex>

namespace audio {
namespace {

std::atomic<const FilterLibrary*> found{nullptr};

template <typename Fn> bool resolve(void* handle, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    return fn != nullptr;
}

} // namespace

const FilterLibrary* FilterLibrary::loaded() {
    return found.load();
}

const FilterLibrary* FilterLibrary::load(QString* why) {
    static std::mutex mutex;
    static QString failure;
    std::lock_guard lock(mutex);
    if (const FilterLibrary* library = found.load())
        return library;
    if (failure.isEmpty()) {
        const QByteArray soname = "libavfilter.so." + QByteArray::number(LIBAVFILTER_VERSION_MAJOR);
        void* handle = dlopen(soname.constData(), RTLD_NOW | RTLD_LOCAL);
        static FilterLibrary library;
        if (!handle) {
            failure = QString::fromLocal8Bit(dlerror());
        } else if (resolve(handle, "avfilter_graph_alloc", library.graphAlloc) &&
                   resolve(handle, "avfilter_graph_free", library.graphFree) &&
                   resolve(handle, "avfilter_graph_parse_ptr", library.graphParse) &&
                   resolve(handle, "avfilter_graph_config", library.graphConfig) &&
                   resolve(handle, "av_buffersrc_add_frame_flags", library.sourceAdd) &&
                   resolve(handle, "av_buffersink_get_frame", library.sinkGet)) {
            found = &library;
            return &library;
        } else {
            failure = QString::fromLatin1("%1 lacks a function the clarity filters need.")
                          .arg(QString::fromLatin1(soname));
            dlclose(handle);
        }
    }
    if (why)
        *why = failure;
    return nullptr;
}

} // namespace audio
