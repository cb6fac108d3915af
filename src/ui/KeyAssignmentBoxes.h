// The key assignment boxes of the settings window: the four commands' and the worklist's.
#pragma once

#include "settings/SettingsChoices.h"

#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;

// The assignment boxes: filled from Tastenliste, showing the key names of the run state, and
// a key picked in one box taken away from the command that held it.
class KeyAssignmentBoxes {
public:
    // Boxes in the order rewind, play, stop, position reference.
    KeyAssignmentBoxes(SettingsChoices& choices, const std::array<QComboBox*, 4>& boxes,
                       std::function<void()> Statusbar_aktualisieren);

    // A further box for `command`; returns its index for changed().
    int add(QComboBox* box, SettingsChoices::Command command);

    // Each box lists Tastenliste afresh; then ComboBoxAnzeigen.
    void fill();
    // Selects each command's key without regard to case (a name that is not listed leaves its box
    // without a selection) and refreshes the main window's status bar.
    void ComboBoxAnzeigen();
    // The user picked an entry in box `index` (0 to 3 for the four, then the added ones).
    void changed(int index);
    // Set by every pick; nothing clears it, so every later "ok" registers the keys anew.
    bool tastengeaendert() const { return tastengeaendert_; }

private:
    SettingsChoices& choices_;
    std::vector<std::pair<QComboBox*, SettingsChoices::Command>> boxes_;
    std::function<void()> statusbar_;
    bool tastengeaendert_ = false;
};
