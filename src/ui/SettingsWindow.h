// The settings window TForm2: rewind step, pedal port and mode, file options, the four command
// keys, the pedal search and the help link, working directly on the run state.
#pragma once

#include "platform/Dialogs.h"
#include "ui/FontFit.h"
#include "ui/KeyAssignmentBoxes.h"
#include "ui/PedalPortChoice.h"
#include "ui_TForm2.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

struct Zustand;
class SettingsChoices;
class Texte;
class PedalDevice;
class Shell;
class Markers;
class ReferenceStyleBox;
class ClarityMenu;
class ClarityBox;
class WorklistBox;
struct WorklistBoxLinks;
class QComboBox;
class QLabel;
class QPushButton;
class Tick;

// Where a window of frame size `own` goes beside the main window's frame: right of it, else left
// of it, always within the screen's free area.
QPoint besideMainWindow(const QRect& mainFrame, const QSize& own, const QRect& screen);

// What the settings window works on; everything but `dialogs` belongs to the main window and
// outlives the settings window.
struct SettingsWindowLinks {
    SettingsChoices& choices; // the run state, read through it and changed only by it
    const Texte& texte;
    PedalDevice& pedal;
    Tick& tick;
    Shell& shell;
    std::function<void()> Statusbar_aktualisieren;
    std::function<void()> Hotkey_initialisieren;
    std::function<QString()> usbPedalSearch; // may be empty: no USB units then
    std::unique_ptr<Dialogs> dialogs;        // default: message boxes over the settings window
    // What the key group adds below the boxes on Wayland (empty: nothing), and the offer to add
    // the keys as the desktop's own shortcuts (empty: none), shown with the note that the
    // desktop gives no keys.
    std::function<QString()> keyNote = {};
    std::function<void()> addDesktopShortcuts = {};
    // Runs after a language was chosen, so that every window takes its texts at once.
    std::function<void()> languageChosen = {};
    Markers* markers = nullptr;     // the open file's reference offset; none: the field stays off
    ClarityMenu* clarity = nullptr; // the clarity filters; none: no clarity group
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

    // Puts the current language's texts on every control and fits the window to them.
    void applyTexts();
    // The worklist's group, below the reference group; the program adds it once the worklist runs.
    void addWorklistBox(WorklistBoxLinks links);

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
    void showKeyNote();
    void fitToCaptions();
    void fillLanguageChoice();
    void languageChoiceChanged(int index);
    // Below "ok", across the window, with the clarity and worklist groups below it; gives the
    // bottom edge.
    int placeReferenceStyle();

    Ui::TForm2 ui_;
    SettingsChoices& choices_;
    const Zustand& zustand_;
    const Texte& texte_;
    Shell& shell_;
    std::function<void()> hotkeyInitialisieren_;
    std::unique_ptr<Dialogs> dialogs_;
    std::function<QString()> keyNote_;
    std::function<void()> addDesktopShortcuts_;
    std::function<void()> languageChosen_;
    QLabel* keyNoteLine_ = nullptr;
    QPushButton* desktopShortcuts_ = nullptr;
    ReferenceStyleBox* referenceStyle_ = nullptr;
    ClarityBox* clarity_ = nullptr;
    WorklistBox* worklistBox_ = nullptr;
    KeyAssignmentBoxes keys_;
    PedalPortChoice port_;
    FontFit fit_{*this}; // after the form is set up by keys_
};
