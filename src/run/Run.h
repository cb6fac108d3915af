// A run of the program, from start to close: it owns the tick and what happens on it, and takes
// the steps of the start (the run state prepared, the settings loaded, the first file opened,
// keys and pedals taken up) and of the close (the pedal let go, the marker and the settings
// saved, the player closed) in their order. A window that shows the run is told between the
// steps; a run needs none.
#pragma once

#include "run/HeldCommands.h"
#include "run/Tick.h"

#include <QObject>
#include <QString>

struct Zustand;
struct StoredPlacement;
class Texte;
class Dialogs;
class HotkeyService;
class MainDisplay;
class PositionDisplay;
class Transport;
class PauseStepBack;
class FileAdmission;
class RecentFileCommands;
class SettingsStore;
class Markers;
class PortNames;
class PedalDevice;
class UsbPedals;
class PedalInputs;
class Hotkeys;
struct HeldPedals;
namespace audio {
class Player;
}

// What shows a run, told between its steps.
class RunFace {
public:
    virtual ~RunFace() = default;
    // The run state holds its start values and the system's language.
    virtual void showStartValues() = 0;
    // The settings are in; `languageChanged` when they chose another language than the system's.
    virtual void showSettings(const StoredPlacement& placement, bool languageChanged) = 0;
    // The first file is open and the inputs are taken up.
    virtual void showStarted() = 0;
    // The close steps follow; what the face hands on for the save goes now.
    virtual void showClosing() = 0;
};

// A QObject only so that deferred messages end with it.
class Run : public QObject {
public:
    struct Parts {
        Zustand& zustand;
        Texte& texte;
        Dialogs& dialogs;
        HotkeyService& hotkeyService;
        audio::Player& player;
        MainDisplay& shown;
        PositionDisplay& display;
        Transport& transport;
        PauseStepBack& pauseStepBack;
        FileAdmission& admission;
        RecentFileCommands& recentCommands;
        SettingsStore& store;
        Markers& markers;
        PortNames& portNames;
        PedalDevice& pedal;
        UsbPedals& usbPedals;
        PedalInputs& pedalInputs;
        Hotkeys& hotkeys;
    };

    // Takes the pedals' reports over: a change reaches the transport with the pedals held. A
    // transport command, a pedal change and every change of what the main display shows (a file
    // opened, a marker) wake the tick.
    explicit Run(Parts parts);

    Tick& tick() { return tick_; }

    // The start in its order; `commandLineFile` is empty when none was given, `face` may be none.
    void start(const QString& commandLineFile, RunFace* face = nullptr);
    // The same start in two halves, so that a window can be shown between them: begin() prepares
    // the run state and loads the settings, finish() opens the first file and takes the inputs
    // up. A run closed meanwhile finishes nothing.
    void begin(RunFace* face = nullptr);
    void finish(const QString& commandLineFile);
    // The file the start opens: the command line's, else the last one when it is reopened; valid
    // once begin() loaded the settings.
    QString firstFile(const QString& commandLineFile) const;
    // The system-wide keys, taken once: by finish(), or earlier by a start that shows its window
    // first and must not lose a key pressed while the first file opens.
    void takeUpKeys();
    // Commands that act on the open file wait here until the start is finished.
    HeldCommands& held() { return held_; }
    // Saves every setting; a failure is reported.
    void save();
    // The close in its order; runs once.
    void close();

private:
    // The transport with the pedals read at this tick, and the open file's usable end.
    void onTick();
    // Playing, a pedal held or switched on, or a serial socket that the tick has to read.
    bool moving() const;
    void pedalsChanged(const HeldPedals& held);
    void prepare(int winversion, const QString& sprache);
    void loadSettings();
    void openFirstFile(const QString& commandLineFile);
    void takeUpInputs();
    void sayOnceWithoutSystemWideKeys();

    Parts p_;
    Tick tick_;
    HeldCommands held_;
    RunFace* face_ = nullptr;
    bool closed_ = false;
    bool keysTaken_ = false;
};
