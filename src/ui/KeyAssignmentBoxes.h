// The four key assignment boxes of the settings window.
#pragma once

#include <QString>
#include <array>
#include <functional>

class SettingsChoices;
class QComboBox;

// The four assignment boxes: filled from Tastenliste, showing the key names of the run state, and
// a key picked in one box taken away from the command that held it.
class KeyAssignmentBoxes {
public:
    // Boxes in the order rewind, play, stop, position reference.
    KeyAssignmentBoxes(SettingsChoices& choices, const std::array<QComboBox*, 4>& boxes,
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
    SettingsChoices& choices_;
    std::array<QComboBox*, 4> boxes_;
    std::function<void()> statusbar_;
    bool tastengeaendert_ = false;
};
