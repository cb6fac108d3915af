// The main window's tempo: the spin box and the Edit menu's slower, faster and normal tempo.
#pragma once

#include "engine/Player.h"

#include <QMetaObject>
#include <functional>
#include <vector>

class QAction;
class QSpinBox;
class Texte;

class TempoControl {
public:
    static constexpr int kStep = audio::kTempoStep;

    // `stored` is the percent the settings keep as "Tempo": the player takes it now and at
    // restore(), and `store` hands it every change. The spin box gets its range, step and unit
    // here.
    TempoControl(audio::Player& player, const int& stored, std::function<void(int)> store,
                 QSpinBox& box, QAction& slower, QAction& faster, QAction& normal);
    ~TempoControl();
    TempoControl(const TempoControl&) = delete;
    TempoControl& operator=(const TempoControl&) = delete;

    // Player, spin box, stored value and menu items all take `percent`, held to 50..200.
    void setTempo(int percent);
    // After the settings were loaded: the stored tempo becomes the player's.
    void restore();
    // To the next multiple of kStep below or above.
    void slower();
    void faster();
    void normal();

    void applyTexts(const Texte& texte);

private:
    void showLimits();

    audio::Player& player_;
    const int& stored_;
    std::function<void(int)> store_;
    QSpinBox& box_;
    QAction& slower_;
    QAction& faster_;
    QAction& normal_;
    std::vector<QMetaObject::Connection> connections_;
};
