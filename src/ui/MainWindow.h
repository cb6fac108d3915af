// The main window TForm1: owns the form, the run state, the player, the timers and the components
// that act on them, and runs the start and close order.
#pragma once

#include "control/PauseStepBack.h"
#include "control/PauseStepBackMenu.h"
#include "control/PositionDisplay.h"
#include "control/PositionReference.h"
#include "control/TempoControl.h"
#include "control/Transport.h"
#include "extras/VolumeControl.h"
#include "platform/VolumeProgram.h"
#include "files/FileAdmission.h"
#include "files/Markers.h"
#include "files/RecentFileCommands.h"
#include "files/RecentFiles.h"
#include "hotkeys/Hotkeys.h"
#include "i18n/Texte.h"
#include "pedal/PedalDevice.h"
#include "pedal/PedalInputs.h"
#include "pedal/UsbPedals.h"
#include "platform/Dialogs.h"
#include "platform/HotkeyService.h"
#include "platform/KeyInjector.h"
#include "platform/Shell.h"
#include "engine/Player.h"
#include "platform/serial/PortNames.h"
#include "platform/serial/SerialLines.h"
#include "settings/SettingsStore.h"
#include "state/Zustand.h"
#include "ui/DiagnosticView.h"
#include "ui/SettingsWindow.h"
#include "ui/StatusPanels.h"
#include "ui_TForm1.h"
#include "update/Updater.h"
#include "ui/WidgetUpdateDisplay.h"

#include <QMainWindow>
#include <QTimer>
#include <memory>

// What the window works through; the defaults are the real desktop ones.
struct MainWindowServices {
    std::unique_ptr<audio::Player> player;
    std::unique_ptr<Dialogs> dialogs;             // default: Qt's message boxes and file dialog
    std::unique_ptr<Shell> shell;                 // default: the freedesktop shell
    std::unique_ptr<SerialLines> serial;          // default: the POSIX serial ports
    std::unique_ptr<HotkeyService> hotkeys;       // default: keys grabbed on the X root window
    std::unique_ptr<KeyInjector> keys;            // default: XTest
    std::unique_ptr<VolumeProgram> volumeProgram; // default: the desktop's volume control
    HidrawRoots hidrawRoots;                      // default: /sys and /dev
};

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // `commandLineFile` is the first command-line argument (empty when there is none).
    TForm1(MainWindowServices services, const QString& commandLineFile,
           SettingsStore::Locations settings = SettingsStore::Locations::standard(),
           QWidget* parent = nullptr);
    ~TForm1() override;

    Ui::TForm1& form() { return ui_; }
    Zustand& zustand() { return z_; }
    Transport& transport() { return transport_; }
    FileAdmission& admission() { return admission_; }
    QTimer& tickTimer() { return Timer1; }
    TForm2& settingsWindow() { return *Form2; }

    // What a drop of these files on the window does.
    void filesDropped(const QList<QUrl>& urls);

    // The compact layout's size: the client area down to the "verkleinern" button.
    static QSize compactClientSize();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate(const QString& commandLineFile);
    void FormDestroy();
    void Beschriftungen();
    void setCompactLayout();
    void setUpPictures();
    void connectControls();
    void Button1Click();
    void Info1Click();
    void updateDropTarget();
    void sayOnceWithoutSystemWideKeys();
    void createSettingsWindow();
    void iniladen();
    void inispeichern();

    Ui::TForm1 ui_;
    Zustand z_;
    Texte texte_;
    MainWindowServices services_;
    StatusPanels panels_;
    PositionDisplay display_;
    Transport transport_;
    RecentFiles recent_;
    FileAdmission admission_;
    RecentFileCommands recentCommands_;
    SettingsStore store_;
    Markers markers_;
    TempoControl tempo_;
    PauseStepBack pauseStepBack_;
    PauseStepBackMenu pauseStepBackMenu_;
    PortNames portNames_;
    PedalDevice pedal_;
    UsbPedals usbPedals_;
    PedalInputs pedalInputs_;
    PositionReference reference_;
    Hotkeys hotkeys_;
    QTimer Timer1;                 // the tick
    QTimer Timer2;                 // the volume button's lock
    std::unique_ptr<TForm2> Form2; // created after the settings are loaded and the pedal scanned
    std::unique_ptr<WidgetUpdateDisplay> updateDisplay_;
    std::unique_ptr<Updater> updater_;
    VolumeControl volume_;
    std::unique_ptr<DiagnosticView> diagnostics_;
    bool destroyed_ = false;
};
