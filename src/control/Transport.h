// Turns the pedal lines, the play, stop and rewind commands and the transport buttons into play,
// pause and jump commands for the player, and takes the tick's step with the pedals read at it.
#pragma once

#include "pedal/HidPedalModels.h"

#include <QMetaObject>
#include <QtGlobal>
#include <functional>
#include <optional>

struct Zustand;
class Texte;
class PositionDisplay;
class MainDisplay;
namespace audio {
class Player;
}

class Transport {
public:
    // Seeks whenever the user moves the position bar.
    Transport(Zustand& zustand, MainDisplay& shown, audio::Player& player, PositionDisplay& display,
              const Texte& texte);
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // The open-file dialog, which the play button offers while no file is ready.
    std::function<void()> Datei_laden;
    // Told as a command reaches the transport (play, pause, a jump, a seek, the player's buttons),
    // so that a sleeping tick wakes.
    std::function<void()> commanded;

    // The tick of Timer1 with the pedals read at it (none while no unit was read): pedal changes
    // and every 51st tick run a control pass.
    void Timer1Timer(std::optional<HeldPedals> held);
    // A pedal unit told of a change with the pedals now held: the tick's pedal step runs now
    // rather than at the next tick, which then finds nothing changed and so does not act twice.
    void pedalsChanged(HeldPedals held);
    // The control pass: rewind while the rewind pedal is held, then play or pause.
    void audiosteuerung();
    // Named by what they do; the keys, buttons and commands of the same name call them.
    void play();
    void pause();
    void rewind();     // back by the rewind step
    void forward();    // forward by 5 s
    void playOrOpen(); // the play button: play, or open a file while none is ready
    // To `ms`, held to the recording; playback goes on from there when it ran. The bar's moves,
    // the marker jump and the remote commands seek through here.
    void seekTo(qint64 ms);
    // One of the player's own buttons; the player then also does what its button says.
    void MediaPlayer1Click(bool playButton);

private:
    void startPlayback();
    void pausePlayback();
    void holdWithoutSound();
    void jump(qint64 offsetMs);
    void stopAtEndOfMedia();
    // Records the pedals held; true when the rewind or the play pedal changed.
    bool takePedals(const std::optional<HeldPedals>& held);
    void actOnPedalChange();
    void showLamps();
    // The status line as the tick shows it (compatible mode only).
    void showStatus();
    void passFromTick();
    void tellCommanded();

    Zustand& zustand_;
    MainDisplay& shown_;
    audio::Player& player_;
    PositionDisplay& display_;
    const Texte& texte_;
    QMetaObject::Connection barConnection_;
};
