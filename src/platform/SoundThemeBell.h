// The desktop's bell from the freedesktop sound theme, played through the sound server.
#pragma once

#include "platform/Bell.h"

#include <QThread>

struct ca_context;
struct CanberraFunctions;

class SoundThemeBell : public Bell {
public:
    // The theme's event that sounds; "bell" is in every freedesktop theme.
    explicit SoundThemeBell(const char* eventId = "bell");
    ~SoundThemeBell() override;
    SoundThemeBell(const SoundThemeBell&) = delete;
    SoundThemeBell& operator=(const SoundThemeBell&) = delete;

    void prepare() override;
    void ring() override;

private:
    void open();
    void play();

    const char* eventId_;
    QThread thread_;
    QObject* worker_ = nullptr; // lives in thread_; what it is given runs there, in order
    bool prepared_ = false;     // open() was asked of the thread
    ca_context* context_ = nullptr;
    const CanberraFunctions* canberra_ = nullptr; // opened on thread_ when the bell is prepared
};
