// The choices the user makes in the settings window and the menus, written into the run state
// here only: the windows read the run state and change it through this.
#pragma once

#include "engine/ClaritySettings.h"

#include <QString>

struct Zustand;

class SettingsChoices {
public:
    // The four commands in the order of their key boxes, then the worklist's three.
    enum class Command { Rewind, Play, Stop, Reference, Next, Done, HandBack };

    explicit SettingsChoices(Zustand& zustand);

    const Zustand& zustand() const { return z_; }

    // Held to the rewind step's range.
    void setRuecksprung(int halfSeconds);
    void setPedalport(const QString& name);
    void setPedalGefunden();
    void setPedalschalter(bool asSwitch);
    void setWiederladen(bool on);
    void setMarkeladen(bool on);
    void setMarkespeichern(bool on);
    void setKompatibel(bool on);
    void setKey(Command command, const QString& key);
    QString key(Command command) const;
    void setTempo(int percent);
    void setKlang(audio::ClaritySettings settings);
    void setRuecksprungPause(int halfSeconds);
    void setSprache(const QString& sprache);
    // A choice of sprachwahlen(), kept and stored; the language follows it at once. Anything else
    // is no choice and changes nothing.
    void setSprachwahl(const QString& wahl);
    // A number outside the formats is the default format.
    void setVerweisformat(int format);

private:
    Zustand& z_;
};
