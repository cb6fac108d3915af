// The run state, a fake player, the display values and the position display on them, without a
// window: the ground the core's tests build on, and below the window tests' rig.
#pragma once

#include "control/PositionDisplay.h"
#include "i18n/Texte.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"
#include "support/FakePlayer.h"

template <class PlayerType = FakePlayer> struct CoreRigOf {
    Zustand zustand;
    PlayerType player;
    MainDisplay shown;
    Texte rigTexte = germanTexts();
    PositionDisplay display{zustand, shown, player, rigTexte};

    static Texte germanTexts() {
        Texte texte;
        texte.Texte_laden(QStringLiteral("Deutsch"));
        return texte;
    }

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

using CoreRig = CoreRigOf<>;
