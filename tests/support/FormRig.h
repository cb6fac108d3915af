// The main window's real controls bound to the values of a main display, with the run state, a
// fake player and the position display: the ground the component tests build on.
#pragma once

#include "control/PositionDisplay.h"
#include "i18n/Texte.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"
#include "support/FakePlayer.h"
#include "ui/MainDisplayBinding.h"
#include "ui/StatusPanels.h"
#include "ui_TForm1.h"

#include <QMainWindow>
#include <array>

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
    MainDisplay shown;
    StatusPanels panels{*form.StatusBar1};
    MainDisplayBinding binding{shown, form, panels};
    Texte rigTexte = germanTexts();
    PositionDisplay display{zustand, shown, player, rigTexte};

    static Texte germanTexts() {
        Texte texte;
        texte.Texte_laden(QStringLiteral("Deutsch"));
        return texte;
    }

    // The File menu's recent items of entries 1 to 5.
    std::array<QAction*, 5> recentItems() { return recentMenuItems(form); }

    // A one-minute file open and ready, with the player's calls so far forgotten.
    void fileReady(const QString& path = QStringLiteral("/diktat.mp3")) {
        player.setFileName(path);
        player.Open();
        shown.bar.setMaximum(int(player.length));
        shown.setPath(path);
        zustand.dateibereit = true;
        player.take();
    }
};

using FormRig = FormRigOf<>;
