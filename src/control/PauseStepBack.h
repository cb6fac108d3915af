// The step back on pause: when the user pauses playback, the position goes back by a chosen
// amount, so that the next play repeats the last words.
#pragma once

#include <functional>

struct Zustand;
class PositionDisplay;
namespace audio {
class Player;
}

class PauseStepBack {
public:
    static constexpr int kMaxHalfSeconds = 4;

    // `halfSeconds` is the amount the settings keep as "Ruecksprung bei Pause"; 0 leaves every
    // pause where it fell, and so does an amount outside 0..kMaxHalfSeconds.
    PauseStepBack(Zustand& zustand, audio::Player& player, PositionDisplay& display,
                  const int& halfSeconds);

    // Runs a transport command or a tick of the transport. When it leaves paused the playback
    // that ran before it, and the end of the media was not what stopped it, steps back.
    void watch(const std::function<void()>& command);

private:
    Zustand& zustand_;
    audio::Player& player_;
    PositionDisplay& display_;
    const int& halfSeconds_;
};
