// Ranges are kept where a choice enters the run state, whichever control made it.
#include "settings/SettingsChoices.h"

#include "i18n/Systemsprache.h"
#include "settings/ReferenceFormat.h"
#include "settings/RewindStep.h"
#include "state/Zustand.h"

#include <algorithm>

namespace {

// Returns a pointer to the Zustand member holding a command's key, so setKey and key share one
// mapping; Reference, and any value outside the enum, map to HotKeyIndex.
QString Zustand::*keyOf(SettingsChoices::Command command) {
    switch (command) {
    case SettingsChoices::Command::Rewind:
        return &Zustand::HotKeyRueck;
    case SettingsChoices::Command::Play:
        return &Zustand::HotKeyPlay;
    case SettingsChoices::Command::Stop:
        return &Zustand::HotKeyStop;
    case SettingsChoices::Command::Next:
        return &Zustand::HotKeyNaechstes;
    case SettingsChoices::Command::Done:
        return &Zustand::HotKeyErledigt;
    case SettingsChoices::Command::HandBack:
        return &Zustand::HotKeyZurueckgeben;
    case SettingsChoices::Command::Reference:
        break;
    }
    return &Zustand::HotKeyIndex;
}

} // namespace

SettingsChoices::SettingsChoices(Zustand& zustand) : z_(zustand) {}

void SettingsChoices::setVerweisformat(int format) {
    // Passed through formatFromNumber, so 5 or -1 is stored as 0, the Seconds format.
    z_.Verweisformat = int(reference::formatFromNumber(format));
}

void SettingsChoices::setRuecksprung(int halfSeconds) {
    // In half seconds: 0 becomes 1 and 30 becomes 20, that is 10 seconds.
    z_.Ruecksprung = std::clamp(halfSeconds, rewind_step::kMin, rewind_step::kMax);
}

void SettingsChoices::setPedalport(const QString& name) {
    z_.pedalport = name;
}

void SettingsChoices::setPedalGefunden() {
    // Only ever set to true here; nothing in this class clears it.
    z_.pedalgefunden = true;
}

void SettingsChoices::setPedalschalter(bool asSwitch) {
    z_.pedalschalter = asSwitch;
}

void SettingsChoices::setWiederladen(bool on) {
    z_.wiederladen = on;
}

void SettingsChoices::setMarkeladen(bool on) {
    z_.markeladen = on;
}

void SettingsChoices::setMarkespeichern(bool on) {
    z_.markespeichern = on;
}

void SettingsChoices::setKompatibel(bool on) {
    z_.kompatibel = on;
}

void SettingsChoices::setKey(Command command, const QString& key) {
    z_.*keyOf(command) = key;
}

QString SettingsChoices::key(Command command) const {
    return z_.*keyOf(command);
}

void SettingsChoices::setKlang(audio::ClaritySettings settings) {
    // The three switches and the channel are replaced together.
    z_.Klang = settings;
}

void SettingsChoices::setTempo(int percent) {
    z_.Tempo = percent;
}

void SettingsChoices::setRuecksprungPause(int halfSeconds) {
    z_.RuecksprungPause = halfSeconds;
}

void SettingsChoices::setSprache(const QString& sprache) {
    // Changes the language alone; sprachwahl keeps its value, unlike with setSprachwahl.
    z_.sprache = sprache;
}

void SettingsChoices::setSprachwahl(const QString& wahl) {
    // Checked first, so an unknown choice leaves both sprachwahl and sprache untouched.
    if (!sprachwahlen().contains(wahl))
        return;
    z_.sprachwahl = wahl;
    z_.sprache = spracheFuerWahl(wahl);
}
