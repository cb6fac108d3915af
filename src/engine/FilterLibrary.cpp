// The soname comes from the headers the program was built with, so the library loaded is the one
// whose functions these declarations describe.
#include "FilterLibrary.h"

#include "LateLibrary.h"

#include <atomic>
#include <mutex>

namespace audio {
namespace {

// Set only after every function has resolved, so loaded(), which reads it without taking the
// mutex, sees either nothing or a library that is completely filled in.
std::atomic<const FilterLibrary*> found{nullptr};

} // namespace

const FilterLibrary* FilterLibrary::loaded() {
    return found.load();
}

const FilterLibrary* FilterLibrary::load(QString* why) {
    static std::mutex mutex;
    static QString failure;
    // The lock makes a second caller wait until the first load has finished, and that caller then
    // gets the same result.
    std::lock_guard lock(mutex);
    if (const FilterLibrary* library = found.load())
        return library;
    // Once a failure has been recorded it is handed back at once; the library is never tried a
    // second time.
    if (failure.isEmpty()) {
        static LateLibrary opened("libavfilter.so." +
                                  QByteArray::number(LIBAVFILTER_VERSION_MAJOR));
        // Static, so the pointer handed out stays valid for the rest of the program.
        static FilterLibrary library;
        if (!opened.open()) {
            failure = opened.problem();
        } else if (opened.resolve("avfilter_graph_alloc", library.graphAlloc) &&
                   opened.resolve("avfilter_graph_free", library.graphFree) &&
                   opened.resolve("avfilter_graph_parse_ptr", library.graphParse) &&
                   opened.resolve("avfilter_graph_config", library.graphConfig) &&
                   opened.resolve("av_buffersrc_add_frame_flags", library.sourceAdd) &&
                   opened.resolve("av_buffersink_get_frame", library.sinkGet)) {
            found = &library;
            return &library;
        } else {
            // Reached when the library opened but one of the six lookups failed; the functions
            // resolved before it are left unpublished.
            failure = QString::fromLatin1("%1 lacks a function the clarity filters need.")
                          .arg(opened.soname());
        }
    }
    if (why)
        *why = failure;
    return nullptr;
}

} // namespace audio
