// The pause is seen from the outside, as the run state before and after a command, so the
// transport's own decisions (switch mode, a pedal taking over from the play key) stay its own.
#include "control/PauseStepBack.h"

#include "control/PositionDisplay.h"
#include "engine/Player.h"
#include "state/Zustand.h"

#include <algorithm>

namespace {

constexpr qint64 kHalfSecondMs = 500;

} // namespace

PauseStepBack::PauseStepBack(Zustand& zustand, audio::Player& player, PositionDisplay& display,
                             const int& halfSeconds)
    : zustand_(zustand), player_(player), display_(display), halfSeconds_(halfSeconds) {}

void PauseStepBack::watch(const std::function<void()>& command) {
    const bool wasPlaying = zustand_.spielt;
    command();
    const bool paused = wasPlaying && !zustand_.spielt;
    // Out of compatible mode the player is not driven, so there is no position to move.
    if (!paused || !zustand_.dateibereit || !zustand_.kompatibel)
        return;
    if (halfSeconds_ <= 0 || halfSeconds_ > kMaxHalfSeconds)
        return;
    const qint64 position = player_.Position();
    if (position >= player_.Length())
        return;
    player_.setPosition(std::max<qint64>(position - halfSeconds_ * kHalfSecondMs, 0));
    display_.TrackBar_aktualisieren();
}
