// The Edit submenu that chooses the step back on pause: off, 0.5, 1, 1.5 or 2 seconds.
#pragma once

#include <QMetaObject>
#include <array>
#include <functional>

class QAction;
class QMenu;
class Texte;

class PauseStepBackMenu {
public:
    // Fills `menu` with five exclusive entries showing `halfSeconds` (0 to 4); choosing one hands
    // its amount to `store`.
    PauseStepBackMenu(QMenu& menu, const int& halfSeconds, std::function<void(int)> store);
    ~PauseStepBackMenu();
    PauseStepBackMenu(const PauseStepBackMenu&) = delete;
    PauseStepBackMenu& operator=(const PauseStepBackMenu&) = delete;

    // After the settings were loaded: the stored amount is checked; one out of range becomes 0.
    void restore();
    void applyTexts(const Texte& texte);

private:
    static constexpr int kEntries = 5;

    QMenu& menu_;
    const int& halfSeconds_;
    std::function<void(int)> store_;
    std::array<QAction*, kEntries> entries_{};
    std::array<QMetaObject::Connection, kEntries> connections_;
};
