// Keeps the seconds display and the position bar in step with the player, resets the file
// displays and writes the key assignments into the status bar.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

struct Zustand;
class MainDisplay;
class Texte;
namespace audio {
class Player;
}

class PositionDisplay {
public:
    PositionDisplay(Zustand& zustand, MainDisplay& display, audio::Player& player,
                    const Texte& texte);

    // Told after every jump: the transport's, a marker's, the step back's and the bar's.
    std::function<void()> jumped;
    // Why the key of a command (Hotkeys::kPlay, ...) does not work, empty while it does.
    std::function<QString(int identifier)> keyUnavailable;
    // The key the desktop gave the command, where it chose another than the stored one; without
    // it the panels show the stored keys.
    std::function<QString(int identifier)> keyInUse;

    // Bar and seconds display follow the player, only while a file is ready.
    void anzeigeaktualisieren();
    // The same after a jump, whether or not a file is ready.
    void TrackBar_aktualisieren();
    // Resets every file display and closes the player.
    void anzeige_auf_0();
    // Rewrites the four key-assignment panels.
    void Statusbar_aktualisieren();

    // The seconds display shows the player's position in whole seconds.
    void showPlayerSecond();
    // The bar's and the player's positions in the variable display.
    void showDiagnosticPositions();

private:
    void follow();
    void showSecond(qint64 ms);

    Zustand& zustand_;
    MainDisplay& display_;
    audio::Player& player_;
    const Texte& texte_;
};
