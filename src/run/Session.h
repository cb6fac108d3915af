// The run's own steps at the window's start and close: the run state prepared, the settings
// loaded, the first file opened, keys and pedals taken up; at close the pedal let go, the marker
// and the settings saved and the player closed.
#pragma once

#include <QObject>
#include <QString>

struct Zustand;
struct StoredPlacement;
class Texte;
class Dialogs;
class HotkeyService;
class MainDisplay;
class PositionDisplay;
class FileAdmission;
class RecentFileCommands;
class SettingsStore;
class Markers;
class PortNames;
class PedalDevice;
class UsbPedals;
class Hotkeys;
namespace audio {
class Player;
}

// A QObject only so that deferred messages end with it.
class Session : public QObject {
public:
    struct Parts {
        Zustand& zustand;
        Texte& texte;
        Dialogs& dialogs;
        HotkeyService& hotkeyService;
        audio::Player& player;
        MainDisplay& shown;
        PositionDisplay& display;
        FileAdmission& admission;
        RecentFileCommands& recentCommands;
        SettingsStore& store;
        Markers& markers;
        PortNames& portNames;
        PedalDevice& pedal;
        UsbPedals& usbPedals;
        Hotkeys& hotkeys;
    };

    explicit Session(Parts parts);

    // Every flag at its start value, the system's version and language, the list of keys.
    void prepare(int winversion, const QString& sprache);
    // The settings file into the run state and the parts that keep their own copy; a value that
    // could not be used is reported once the window is up.
    void loadSettings();
    const StoredPlacement& placement() const;
    // The file named on the command line, else the last edited one when it is to be reopened.
    void openFirstFile(const QString& commandLineFile);
    // The keys registered, the pedal units opened and watched, the status bar written.
    void takeUpInputs();
    // Saves every setting; a failure is reported.
    void save();
    // The close steps, in their order; runs once.
    void close();

private:
    void sayOnceWithoutSystemWideKeys();

    Parts p_;
    bool closed_ = false;
};
