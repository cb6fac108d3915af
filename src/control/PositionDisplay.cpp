// The bar notifies every change of its value; balkensperre tells our own updates from the user's.
#include "control/PositionDisplay.h"

#include "engine/Player.h"
#include "hotkeys/Hotkeys.h"
#include "i18n/Texte.h"
#include "settings/RewindStep.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"

#include <tuple>

PositionDisplay::PositionDisplay(Zustand& zustand, MainDisplay& display, audio::Player& player,
                                 const Texte& texte)
    : zustand_(zustand), display_(display), player_(player), texte_(texte) {
    valueConnection_ = QObject::connect(&display_.bar, &PositionBar::valueChanged,
                                        [this](int) { TrackBar1Change(); });
}

PositionDisplay::~PositionDisplay() {
    QObject::disconnect(valueConnection_);
}

void PositionDisplay::anzeigeaktualisieren() {
    if (!zustand_.dateibereit)
        return;
    follow();
}

// Every caller but the periodic update comes after a jump.
void PositionDisplay::TrackBar_aktualisieren() {
    follow();
    if (jumped)
        jumped();
}

void PositionDisplay::follow() {
    zustand_.balkensperre = true;
    // Out of compatible mode nothing tells the position, so the displays keep what they show.
    if (!zustand_.kompatibel)
        return;
    const qint64 position = player_.Position();
    display_.bar.setValue(PositionBar::valueFor(position));
    showSecond(position);
}

void PositionDisplay::TrackBar1Change() {
    if (!zustand_.dateibereit)
        return;
    showDiagnosticPositions();
    if (!zustand_.balkensperre) {
        if (zustand_.kompatibel)
            seekToBar();
        else
            display_.setSecond(QStringLiteral("0"));
    }
    zustand_.balkensperre = false;
}

void PositionDisplay::anzeige_auf_0() {
    display_.setSecond(QStringLiteral("000"));
    // With the bar above 0 this notifies a change while the file is still ready, which seeks to 0
    // and writes "0" over the "000" unless balkensperre is set.
    display_.bar.setMaximum(0);
    display_.setPath(QString());
    display_.setStatus(QString());
    display_.setLength(QStringLiteral("0"));
    display_.setMarker(std::nullopt);
    zustand_.dateibereit = false;
    player_.setFileName(QString());
    player_.Close();
}

void PositionDisplay::Statusbar_aktualisieren() {
    const auto panel = [this](const QString& caption, const QString& key, int identifier) {
        return KeyPanel{caption, key, keyUnavailable ? keyUnavailable(identifier) : QString()};
    };
    display_.setPanels({panel(texte_.txt_Panel_Verweis, zustand_.HotKeyIndex, Hotkeys::kIndex),
                        panel(texte_.txt_Panel_Rewind + rewind_step::label(zustand_.Ruecksprung) +
                                  texte_.txt_Panel_Sekunden,
                              zustand_.HotKeyRueck, Hotkeys::kRueck),
                        panel(texte_.txt_Panel_Stop, zustand_.HotKeyStop, Hotkeys::kStop),
                        panel(texte_.txt_Panel_Play, zustand_.HotKeyPlay, Hotkeys::kPlay)});
    // A worklist command shows only once a key is set for it ("---" is none).
    QList<KeyPanel> worklist;
    for (const auto& [caption, key, identifier] :
         {std::tuple{&texte_.txt_Panel_Naechstes, &zustand_.HotKeyNaechstes, Hotkeys::kNext},
          std::tuple{&texte_.txt_Panel_Erledigt, &zustand_.HotKeyErledigt, Hotkeys::kDone},
          std::tuple{&texte_.txt_Panel_Zurueckgeben, &zustand_.HotKeyZurueckgeben,
                     Hotkeys::kHandBack}})
        if (!key->isEmpty() && *key != QLatin1String("---"))
            worklist << panel(*caption, *key, identifier);
    display_.setWorklistPanels(worklist);
}

void PositionDisplay::showPlayerSecond() {
    showSecond(player_.Position());
}

void PositionDisplay::showDiagnosticPositions() {
    display_.setPositions(QString::number(display_.bar.value()),
                          QString::number(player_.Position()));
}

void PositionDisplay::showSecond(qint64 ms) {
    display_.setSecond(QString::number(ms / 1000));
}

void PositionDisplay::seekToBar() {
    const bool spielt = zustand_.spielt;
    if (spielt)
        player_.Stop();
    player_.setPosition(display_.bar.value());
    if (spielt)
        player_.Play();
    showPlayerSecond();
    if (jumped)
        jumped();
}
