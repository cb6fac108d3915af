// A short stream of its own beside the player's, so the dictation's stream and its position
// count never notice it. The first play connects and loads the sound, which takes a good part of
// a second: that happens on a thread of its own once the program is up (prepare()), so that no key
// waits for it and the start does not either.
#include "platform/SoundThemeBell.h"

#include <canberra.h>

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
        ca_context_destroy(context_);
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
    if (ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return;
    }
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Horchwerk", CA_PROP_APPLICATION_ID,
                            "de.quellmark.Horchwerk", nullptr);
    // Kept in the sound server, so each later ring is a short request.
    ca_context_cache(context_, CA_PROP_EVENT_ID, eventId_, nullptr);
}

void SoundThemeBell::play() {
    if (context_)
        ca_context_play(context_, 0, CA_PROP_EVENT_ID, eventId_, CA_PROP_CANBERRA_CACHE_CONTROL,
                        "permanent", nullptr);
}
