// Keeps the seconds display and the position bar in step with the player, seeks when the user
// moves the bar, resets the file displays and writes the key assignments into the status bar.
#pragma once

#include <QMetaObject>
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
    // Listens to the position bar for changes of its value.
    PositionDisplay(Zustand& zustand, MainDisplay& display, audio::Player& player,
                    const Texte& texte);
    ~PositionDisplay();
    PositionDisplay(const PositionDisplay&) = delete;
    PositionDisplay& operator=(const PositionDisplay&) = delete;

    // Told after every jump: the transport's, a marker's, the step back's and the bar's.
    std::function<void()> jumped;
    // Why the key of a command (Hotkeys::kPlay, ...) does not work, empty while it does.
    std::function<QString(int identifier)> keyUnavailable;

    // Bar and seconds display follow the player, only while a file is ready.
    void anzeigeaktualisieren();
    // The same after a jump, whether or not a file is ready.
    void TrackBar_aktualisieren();
    // The bar's change notification: seeks unless the change was our own update.
    void TrackBar1Change();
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
    void seekToBar();

    Zustand& zustand_;
    MainDisplay& display_;
    audio::Player& player_;
    const Texte& texte_;
    QMetaObject::Connection valueConnection_;
};
