// The main window's volume button: opens or closes the volume control, with a short lock so a
// quick second click cannot undo the first.
#pragma once

class Dialogs;
class QTimer;
class Texte;
class VolumeProgram;
struct Zustand;

class VolumeControl {
public:
    // `timer2` is the main window's lock timer; the window connects its timeout to Timer2Timer.
    VolumeControl(Zustand& zustand, QTimer& timer2, VolumeProgram& program, Dialogs& dialogs,
                  const Texte& texte);

    void BitBtn1Click();
    void Timer2Timer();

private:
    Zustand& z_;
    QTimer& timer2_;
    VolumeProgram& program_;
    Dialogs& dialogs_;
    const Texte& texte_;
};
