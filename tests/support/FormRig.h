// The main window's real controls with the run state, a fake player and the position display:
// the ground the component tests build on.
#pragma once

#include "control/PositionDisplay.h"
#include "state/Zustand.h"
#include "support/FakePlayer.h"
#include "ui/StatusPanels.h"
#include "ui_TForm1.h"

#include <QMainWindow>

template <class PlayerType = FakePlayer> struct FormRigOf {
    struct Window {
        QMainWindow window;
        Ui::TForm1 form;
        Window() { form.setupUi(&window); }
    };

    Window w;
    Ui::TForm1& form = w.form;
    Zustand zustand;
    PlayerType player;
    StatusPanels panels{*form.StatusBar1};
    PositionDisplay display{zustand, form, player, panels};

    // A one-minute file open and ready, with the player's calls so far forgotten.
    void fileReady(const QString& path = QStringLiteral("/diktat.mp3")) {
        player.setFileName(path);
        player.Open();
        form.TrackBar1->setMaximum(int(player.length));
        form.Label9->setText(path);
        zustand.dateibereit = true;
        player.take();
    }
};

using FormRig = FormRigOf<>;
