// Mirrors the values of the main display on the main form's controls, and hands the user's moves
// of the position bar back to it.
#pragma once

#include <QObject>
#include <array>

class MainDisplay;
class QAction;
class StatusPanels;
namespace Ui {
class TForm1;
}

// The File menu's items of the recent entries 1 to 5, in that order.
std::array<QAction*, 5> recentMenuItems(Ui::TForm1& form);

class MainDisplayBinding : public QObject {
    Q_OBJECT

public:
    // Shows every value as it stands now, then follows each change.
    MainDisplayBinding(MainDisplay& display, Ui::TForm1& form, StatusPanels& panels);

private:
    void show(int field);
    void showBar();
    void barMovedByUser(int value);

    MainDisplay& display_;
    Ui::TForm1& form_;
    StatusPanels& panels_;
};
