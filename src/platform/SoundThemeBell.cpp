// A short stream of its own beside the player's, so the dictation's stream and its position
// count never notice it. The first play connects and loads the sound, which takes a good part of
// a second: that happens on a thread of its own once the program is up (prepare()), so that no key
// waits for it and the start does not either. Without libcanberra the bell stays silent.
#include "platform/SoundThemeBell.h"

#include "engine/LateLibrary.h"

#include <canberra.h>

struct CanberraFunctions {
    decltype(&ca_context_create) create;
    decltype(&ca_context_change_props) changeProps;
    decltype(&ca_context_cache) cache;
    decltype(&ca_context_play) play;
    decltype(&ca_context_destroy) destroy;
};

namespace {

// libcanberra, opened once; nullptr (and a warning) without it.
const CanberraFunctions* canberraFunctions() {
    static LateLibrary library("libcanberra.so.0");
    static CanberraFunctions functions{};
    static const bool found = [] {
        const bool all = library.open() && library.resolve("ca_context_create", functions.create) &&
                         library.resolve("ca_context_change_props", functions.changeProps) &&
                         library.resolve("ca_context_cache", functions.cache) &&
                         library.resolve("ca_context_play", functions.play) &&
                         library.resolve("ca_context_destroy", functions.destroy);
        if (!all)
            qWarning("horch: the bell stays silent: %s", qUtf8Printable(library.problem()));
        return all;
    }();
    return found ? &functions : nullptr;
}

} // namespace

SoundThemeBell::SoundThemeBell(const char* eventId) : eventId_(eventId) {
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

SoundThemeBell::~SoundThemeBell() {
    thread_.quit();
    thread_.wait();
    if (context_)
        canberra_->destroy(context_);
}

void SoundThemeBell::prepare() {
    if (prepared_)
        return;
    prepared_ = true;
    QMetaObject::invokeMethod(worker_, [this] { open(); });
}

void SoundThemeBell::ring() {
    prepare();
    QMetaObject::invokeMethod(worker_, [this] { play(); });
}

void SoundThemeBell::open() {
    canberra_ = canberraFunctions();
    if (!canberra_ || canberra_->create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return;
    }
    canberra_->changeProps(context_, CA_PROP_APPLICATION_NAME, "Horchwerk", CA_PROP_APPLICATION_ID,
                           "de.quellmark.Horchwerk", nullptr);
    // Kept in the sound server, so each later ring is a short request.
    canberra_->cache(context_, CA_PROP_EVENT_ID, eventId_, nullptr);
}

void SoundThemeBell::play() {
    if (context_)
        canberra_->play(context_, 0, CA_PROP_EVENT_ID, eventId_, CA_PROP_CANBERRA_CACHE_CONTROL,
                        "permanent", nullptr);
}
