// The program's own updates of the bar never seek: only a user's move does, through the transport.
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
    : zustand_(zustand), display_(display), player_(player), texte_(texte) {}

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
    // Out of compatible mode nothing tells the position, so the displays keep what they show.
    if (!zustand_.kompatibel)
        return;
    const qint64 position = player_.Position();
    const int shown = display_.bar.value();
    display_.bar.setValue(PositionBar::valueFor(position));
    // The variable display tells every move of the bar with a file open.
    if (zustand_.dateibereit && display_.bar.value() != shown)
        showDiagnosticPositions();
    showSecond(position);
}

void PositionDisplay::anzeige_auf_0() {
    display_.setSecond(QStringLiteral("000"));
    // The file is closed below, so the bar pulled back to 0 seeks nothing.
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
        return KeyPanel{caption, keyInUse ? keyInUse(identifier) : key,
                        keyUnavailable ? keyUnavailable(identifier) : QString()};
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
