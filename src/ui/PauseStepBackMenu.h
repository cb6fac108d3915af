// The Edit submenu that chooses the step back on pause: off, 0.5, 1, 1.5 or 2 seconds.
#pragma once

#include <QMetaObject>
#include <array>

class QAction;
class QMenu;
class Texte;

class PauseStepBackMenu {
public:
    // Fills `menu` with five exclusive entries; choosing one writes `halfSeconds` (0 to 4).
    PauseStepBackMenu(QMenu& menu, int& halfSeconds);
    ~PauseStepBackMenu();
    PauseStepBackMenu(const PauseStepBackMenu&) = delete;
    PauseStepBackMenu& operator=(const PauseStepBackMenu&) = delete;

    // After the settings were loaded: the stored amount is checked; one out of range becomes 0.
    void restore();
    void applyTexts(const Texte& texte);

private:
    static constexpr int kEntries = 5;

    QMenu& menu_;
    int& halfSeconds_;
    std::array<QAction*, kEntries> entries_{};
    std::array<QMetaObject::Connection, kEntries> connections_;
};
