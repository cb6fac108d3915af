// Keeps the seconds display and the position bar in step with the player, seeks when the user
// moves the bar, resets the file displays and writes the key assignments into the status bar.
#pragma once

#include <QMetaObject>
#include <QtGlobal>

struct Zustand;
class StatusPanels;
namespace Ui {
class TForm1;
}
namespace audio {
class Player;
}

class PositionDisplay {
public:
    // Listens to the position bar for changes of its value and of its range.
    PositionDisplay(Zustand& zustand, Ui::TForm1& form, audio::Player& player,
                    StatusPanels& panels);
    ~PositionDisplay();
    PositionDisplay(const PositionDisplay&) = delete;
    PositionDisplay& operator=(const PositionDisplay&) = delete;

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
    void showSecond(qint64 ms);
    void seekToBar();
    void keepTicksAtEnds();

    Zustand& zustand_;
    Ui::TForm1& form_;
    audio::Player& player_;
    StatusPanels& panels_;
    QMetaObject::Connection valueConnection_;
    QMetaObject::Connection rangeConnection_;
};
