// The settings window's pedal port box and its search button.
#pragma once

#include <QString>
#include <functional>

struct Zustand;
class SettingsChoices;
class Dialogs;
class PedalDevice;
class QComboBox;
class Tick;
class Texte;

// The port box and the search button: the port the box names is the one that is open, so the
// pedal works at once without a restart.
class PedalPortChoice {
public:
    // `usbSearch` looks for USB units too and returns what the user should hear of them.
    PedalPortChoice(SettingsChoices& choices, PedalDevice& pedal, Tick& tick, Dialogs& dialogs,
                    const Texte& texte, QComboBox& box, std::function<QString()> usbSearch);

    // The user typed, pasted or picked a text in the box.
    void ComboBox1Change();
    // Scans COM1 to COM8 with the tick held and opens the port where the unit answers.
    void SpeedButton1Click();

private:
    void openChosenPort();

    SettingsChoices& choices_;
    const Zustand& zustand_;
    PedalDevice& pedal_;
    Tick& tick_;
    Dialogs& dialogs_;
    const Texte& texte_;
    QComboBox& box_;
    std::function<QString()> usbSearch_;
};
