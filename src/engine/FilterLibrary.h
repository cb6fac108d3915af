// The few libavfilter functions the clarity filters use, loaded from the library at the first
// switch-on rather than at start: libavfilter brings dozens of libraries with it.
#pragma once

#include <cstdint>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <QString>

namespace audio {

struct FilterLibrary {
    decltype(&avfilter_graph_alloc) graphAlloc = nullptr;
    decltype(&avfilter_graph_free) graphFree = nullptr;
    decltype(&avfilter_graph_parse_ptr) graphParse = nullptr;
    decltype(&avfilter_graph_config) graphConfig = nullptr;
    decltype(&av_buffersrc_add_frame_flags) sourceAdd = nullptr;
    decltype(&av_buffersink_get_frame) sinkGet = nullptr;

    // Loads the library once (any thread; later calls wait for the first); nullptr when it cannot
    // be had, with the reason in `why`.
    static const FilterLibrary* load(QString* why = nullptr);
    // The library if an earlier load() found it; never loads.
    static const FilterLibrary* loaded();
};

} // namespace audio
