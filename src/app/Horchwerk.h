// The one place that creates the services, the run state, the components and the main window,
// and connects them.
#pragma once

#include "app/Services.h"
#include "control/PauseStepBack.h"
#include "control/PositionDisplay.h"
#include "control/PositionReference.h"
#include "control/SoundLoss.h"
#include "control/Transport.h"
#include "engine/LengthAhead.h"
#include "files/FileAdmission.h"
#include "files/Markers.h"
#include "files/RecentFileCommands.h"
#include "files/RecentFiles.h"
#include "hotkeys/Hotkeys.h"
#include "i18n/Texte.h"
#include "pedal/PedalDevice.h"
#include "pedal/PedalInputs.h"
#include "pedal/UsbPedals.h"
#include "platform/serial/PortNames.h"
#include "remote/RemoteCommands.h"
#include "run/Run.h"
#include "settings/SettingsChoices.h"
#include "settings/SettingsStore.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"
#include "ui/WorklistWindow.h"
#include "worklist/Worklist.h"
#include "worklist/WorklistActions.h"

#include <memory>

class TForm1;
class VolumeControl;
class X11KeysUp;
class Updater;
class WorklistMenu;

class Horchwerk {
public:
    // Whole: the start is done when the constructor returns. WindowFirst: the constructor makes
    // the window with the settings and the first file's name; what the first frame does not show
    // (the engine, the file's opening, keys, pedals, the bell) follows startAfterShown().
    enum class Start { Whole, WindowFirst };

    // Services left empty get their desktop defaults; `commandLineFile` is empty without one.
    Horchwerk(Services services, const QString& commandLineFile,
              SettingsStore::Locations settings = SettingsStore::Locations::standard(),
              Start start = Start::Whole);
    ~Horchwerk();
    Horchwerk(const Horchwerk&) = delete;
    Horchwerk& operator=(const Horchwerk&) = delete;

    TForm1& window() { return *window_; }
    Run& run() { return run_; }
    Zustand& zustand() { return z_; }
    MainDisplay& display() { return shown_; }
    Transport& transport() { return transport_; }
    FileAdmission& admission() { return admission_; }
    // What the chosen sound output has to tell the user, or empty.
    // The sentence about the sound output in the window's language; empty when all is well.
    QString outputNotice() const;
    // What other programs may ask of this one over the bus, through the same paths as the
    // window's buttons, keys and menus.
    const remote::RemoteCommands& remoteCommands() const { return remote_; }
    // Told after every jump of the position (rewind, forward, markers, the bar, the step back).
    std::function<void()> jumped;
    // WindowFirst, once the window is shown: loads the engine on its own thread and finishes the
    // start when it is ready, without waiting for it here. Commands that come meanwhile (buttons,
    // the bus) wait for the first file and then act on it.
    void startAfterShown();
    // Told once the start is finished.
    std::function<void()> started;

private:
    void connectWindow();
    void connectPortalTyping();
    QString keyNote() const;
    std::function<void()> desktopShortcutsOffer();
    // Where the desktop gives no keys: which commands GNOME's own shortcuts reach.
    void readDesktopShortcuts();
    void connectCommands();
    void createUpdater();
    void connectRemote();
    void remoteStateChanged();
    // Commands from the bus and the keys act on the open file, so they wait behind the start's
    // opening.
    void holdRemoteCommands();
    void finishStart();
    // The first file's length, known before the engine has opened it.
    void showLengthAhead(const QString& path, qint64 ms);
    void raise(const QString& activationToken);
    void createWorklist();
    // The list's window, made when first shown.
    WorklistWindow& worklistWindow();
    QStringList worklistLines() const;
    void chooseWorklist(const worklist::WorklistOptions& options);

    Services services_;
    Zustand z_;
    Texte texte_;
    MainDisplay shown_;
    PositionDisplay display_;
    Transport transport_;
    SoundLoss soundLoss_;
    RecentFiles recent_;
    FileAdmission admission_;
    RecentFileCommands recentCommands_;
    SettingsStore store_;
    Markers markers_;
    PauseStepBack pauseStepBack_;
    PortNames portNames_;
    PedalDevice pedal_;
    UsbPedals usbPedals_;
    PedalInputs pedalInputs_;
    PositionReference reference_;
    Hotkeys hotkeys_;
    Run run_;
    SettingsChoices choices_;
    std::unique_ptr<TForm1> window_;
    bool gnomeShortcuts_ = false;       // GNOME's own shortcuts can be added and read
    bool desktopShortcutsRead_ = false; // read once the desktop said that it gives no keys
    std::unique_ptr<VolumeControl> volume_;
    std::unique_ptr<X11KeysUp> keysUp_; // X11 only: a reference asked for over the bus waits for it
    std::unique_ptr<Updater> updater_;
    std::unique_ptr<worklist::Worklist> worklist_;
    std::unique_ptr<worklist::WorklistActions> worklistActions_;
    WorklistWindowLinks worklistLinks_;
    WorklistMenu* worklistMenu_ = nullptr; // in the window's menu bar
    std::unique_ptr<WorklistWindow> worklistWindow_;
    remote::RemoteCommands remote_;
    std::function<void()> remoteStateChanged_; // handed over by whoever shows the state
    QString firstFile_;                        // the command line's, until the start opened it
    audio::LengthAhead lengthAhead_;
    qint64 lengthAheadMs_ = 0; // shown while the engine loads, 0 once the first file opened
};
