// The main window's real controls bound to the values of a main display, with the run state, a
// fake player and the position display: the ground the component tests build on.
#pragma once

#include "support/CoreRig.h"
#include "ui/MainDisplayBinding.h"
#include "ui/StatusPanels.h"
#include "ui_TForm1.h"

#include <QMainWindow>
#include <array>

template <class PlayerType = FakePlayer> struct FormRigOf : CoreRigOf<PlayerType> {
    struct Window {
        QMainWindow window;
        Ui::TForm1 form;
        Window() { form.setupUi(&window); }
    };

    Window w;
    Ui::TForm1& form = w.form;
    StatusPanels panels{*form.StatusBar1};
    MainDisplayBinding binding{this->shown, form, panels};

    // The File menu's recent items of entries 1 to 5.
    std::array<QAction*, 5> recentItems() { return recentMenuItems(form); }
};

using FormRig = FormRigOf<>;
