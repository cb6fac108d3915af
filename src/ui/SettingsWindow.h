// The settings window TForm2: rewind step, pedal port and mode, file options, the four command
// keys, the pedal search and the help link, working directly on the run state.
#pragma once

#include "platform/Dialogs.h"
#include "ui_TForm2.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

struct Zustand;
class Texte;
class PedalDevice;
class Shell;
class QComboBox;
class QTimer;

// "0,5" for one half second up to "10" for twenty.
QString rewindStepLabel(int halfSeconds);

// A port name typed or pasted into the port box, in ASCII capitals when it is one of "COM1" to
// "COM8"; empty for anything else.
QString portNameOrEmpty(const QString& text);

// Where a window of frame size `own` goes beside the main window's frame: right of it, else left
// of it, always within the screen's free area.
QPoint besideMainWindow(const QRect& mainFrame, const QSize& own, const QRect& screen);

// The four assignment boxes: filled from Tastenliste, showing the key names of the run state, and
// a key picked in one box taken away from the command that held it.
class KeyAssignmentBoxes {
public:
    // Boxes in the order rewind, play, stop, position reference.
    KeyAssignmentBoxes(Zustand& zustand, const std::array<QComboBox*, 4>& boxes,
                       std::function<void()> Statusbar_aktualisieren);

    // Each box lists Tastenliste afresh; then ComboBoxAnzeigen.
    void fill();
    // Selects each command's key without regard to case (a name that is not listed leaves its box
    // without a selection) and refreshes the main window's status bar.
    void ComboBoxAnzeigen();
    // The user picked an entry in box `index` (0 to 3).
    void changed(int index);
    // Set by every pick; nothing clears it, so every later "ok" registers the keys anew.
    bool tastengeaendert() const { return tastengeaendert_; }

private:
    Zustand& zustand_;
    std::array<QComboBox*, 4> boxes_;
    std::function<void()> statusbar_;
    bool tastengeaendert_ = false;
};

// The port box and the search button: the port the box names is the one that is open, so the
// pedal works at once without a restart.
class PedalPortChoice {
public:
    // `usbSearch` looks for USB units too and returns what the user should hear of them.
    PedalPortChoice(Zustand& zustand, PedalDevice& pedal, QTimer& tick, Dialogs& dialogs,
                    const Texte& texte, QComboBox& box, std::function<QString()> usbSearch);

    // The user typed, pasted or picked a text in the box.
    void ComboBox1Change();
    // Scans COM1 to COM8 with the tick stopped and opens the port where the unit answers.
    void SpeedButton1Click();

private:
    void openChosenPort();

    Zustand& zustand_;
    PedalDevice& pedal_;
    QTimer& tick_;
    Dialogs& dialogs_;
    const Texte& texte_;
    QComboBox& box_;
    std::function<QString()> usbSearch_;
};

// What the settings window works on; everything but `dialogs` belongs to the main window and
// outlives the settings window.
struct SettingsWindowLinks {
    Zustand& zustand;
    const Texte& texte;
    PedalDevice& pedal;
    QTimer& tick;
    Shell& shell;
    std::function<void()> Statusbar_aktualisieren;
    std::function<void()> Hotkey_initialisieren;
    std::function<QString()> usbPedalSearch; // may be empty: no USB units then
    std::unique_ptr<Dialogs> dialogs;        // default: message boxes over the settings window
};

class TForm2 : public QWidget {
    Q_OBJECT

public:
    // Takes over the run state as it stands, so create it after the main window has loaded the
    // settings and looked for the pedal. `mainWindow` owns it and is the window it opens beside.
    TForm2(SettingsWindowLinks links, QWidget* mainWindow);
    ~TForm2() override;

    Ui::TForm2& form() { return ui_; }
    bool tastengeaendert() const { return keys_.tastengeaendert(); }

    // The menu's Einstellungen: shows the window beside the main window, or raises it where it is
    // when it is shown already, and returns at once.
    void showBesideMainWindow();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void Beschriftungen();
    void ScrollBar1Change();
    void Button1Click();
    void Label16Click();
    void connectControls();

    Ui::TForm2 ui_;
    Zustand& zustand_;
    const Texte& texte_;
    Shell& shell_;
    std::function<void()> hotkeyInitialisieren_;
    std::unique_ptr<Dialogs> dialogs_;
    KeyAssignmentBoxes keys_;
    PedalPortChoice port_;
};
