// The main window TForm1: owns the form, the player, the timers and the components that act on
// them.
#pragma once

#include "ui_TForm1.h"

#include <QMainWindow>

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    Ui::TForm1& form() { return ui_; }

private:
    Ui::TForm1 ui_;
};
