// Turns the pedal lines, the play, stop and rewind commands and the transport buttons into play,
// pause and jump commands for the player, and runs the periodic tick that watches the pedals.
#pragma once

#include <QtGlobal>
#include <functional>

struct Zustand;
class Texte;
class PositionDisplay;
class MainDisplay;
namespace audio {
class Player;
}

class Transport {
public:
    Transport(Zustand& zustand, MainDisplay& shown, audio::Player& player, PositionDisplay& display,
              const Texte& texte);

    // Reads the pedal lines into Zustand::rewind and Zustand::play; the tick calls it while a
    // pedal unit is known.
    std::function<void()> portabfrage;
    // The open-file dialog, which the play button offers while no file is ready.
    std::function<void()> Datei_laden;

    // The tick of Timer1: pedal changes and every 51st tick run a control pass.
    void Timer1Timer();
    // A pedal unit told of a change: the tick's pedal step runs now rather than at the next
    // tick, which then finds nothing changed and so does not act twice.
    void pedalMoved();
    // The control pass: rewind while the rewind pedal is held, then play or pause.
    void audiosteuerung();
    // Named by what they do; the keys, buttons and commands of the same name call them.
    void play();
    void pause();
    void rewind();     // back by the rewind step
    void forward();    // forward by 5 s
    void playOrOpen(); // the play button: play, or open a file while none is ready
    // One of the player's own buttons; the player then also does what its button says.
    void MediaPlayer1Click(bool playButton);

private:
    void startPlayback();
    void pausePlayback();
    void holdWithoutSound();
    void jump(qint64 offsetMs);
    void stopAtEndOfMedia();
    void readPedals();
    void actOnPedalChange();
    bool pedalChanged() const;
    void showLamps();
    // The status line as the tick shows it (compatible mode only).
    void showStatus();
    void passFromTick();

    Zustand& zustand_;
    MainDisplay& shown_;
    audio::Player& player_;
    PositionDisplay& display_;
    const Texte& texte_;
};
