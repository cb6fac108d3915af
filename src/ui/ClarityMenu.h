// The Edit menu's clarity submenu: all on, speech level, noise reduction, low cut, and the
// channel heard (both, left only, right only).
#pragma once

#include "engine/ClaritySettings.h"

#include <QMetaObject>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class Texte;
namespace audio {
class Player;
}

class ClarityMenu {
public:
    // `stored` is what the settings keep as "Klang": the player takes it at restore(), and
    // `store` hands it every change. The entries are added to `menu`.
    ClarityMenu(audio::Player& player, const audio::ClaritySettings& stored,
                std::function<void(audio::ClaritySettings)> store, QMenu& menu);
    ~ClarityMenu();
    ClarityMenu(const ClarityMenu&) = delete;
    ClarityMenu& operator=(const ClarityMenu&) = delete;

    // Player, stored value and entries all take `settings`; when the filters cannot be had they
    // all stay off and `problem` runs with the reason.
    void setClarity(audio::ClaritySettings settings);
    // After the settings were loaded: the stored filters become the player's.
    void restore();
    void applyTexts(const Texte& texte);
    // Runs with the reason when the filters' library cannot be loaded.
    void setProblemHandler(std::function<void(const QString&)> problem) {
        problem_ = std::move(problem);
    }

private:
    enum Entry { All, SpeechLevel, Noise, LowCut, Both, Left, Right, kEntries };

    void showChecks();
    audio::ClaritySettings chosenBy(Entry entry, bool checked) const;

    audio::Player& player_;
    const audio::ClaritySettings& stored_;
    std::function<void(audio::ClaritySettings)> store_;
    std::function<void(const QString&)> problem_;
    QMenu& menu_;
    std::array<QAction*, kEntries> entries_{};
    std::vector<QMetaObject::Connection> connections_;
};
