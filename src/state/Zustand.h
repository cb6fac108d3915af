// The run state: the one set of flags, numbers and texts through which the parts work together.
// One instance per process, owned by the main window and handed to every component by reference.
#pragma once

#include "engine/ClaritySettings.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>

struct Zustand {
    static constexpr int kLetzteAnzahl = 5;

    QString pedalport;   // "COM1" to "COM8", or empty while no pedal port is known
    bool rewind = false; // the pedals held, as the transport last took them
    bool play = false;
    bool playtaste = false;     // playback latched by the play command
    bool schalterstand = false; // switch mode: the play pedal has switched playback on
    bool pedalschalter = false; // play pedal mode: true switch, false push button
    bool spielt = false;        // the control logic last told the player to play
    quint32 modemstatus = 0;
    bool dateibereit = false;
    int takt = 0;
    QString HotKeyRueck = QStringLiteral("F2");
    QString HotKeyPlay = QStringLiteral("F4");
    QString HotKeyStop = QStringLiteral("F3");
    QString HotKeyIndex = QStringLiteral("F5");
    // The worklist's Next, Done and Hand back: no key until the typist picks one.
    QString HotKeyNaechstes = QStringLiteral("---");
    QString HotKeyErledigt = QStringLiteral("---");
    QString HotKeyZurueckgeben = QStringLiteral("---");
    int Ruecksprung = 6; // rewind step in half seconds
    bool pedalgefunden = false;
    bool wiederladen = true;
    bool markeladen = true;
    bool markespeichern = true;
    std::array<QString, kLetzteAnzahl> letzteDateien; // oldest first; empty = free
    QString aktuellesFile;
    std::array<int, kLetzteAnzahl> letzteMarken{}; // whole seconds
    QMap<QString, int>
        versaetze; // seconds added to each reference, by file path; kept with its marker
    QMap<QString, audio::ClarityChannel> kanaele; // the channel chosen for a file, by its path
    int Verweisformat = 0; // reference::Format of the typed and inserted references
    bool portoffen = false;
    QString abgelegteDatei;
    int lautstaerkesperre = 0;
    bool kompatibel = true;
    int Tempo = 100;                  // playback tempo in percent, the pitch kept
    int RuecksprungPause = 0;         // step back on a pause by the user, in half seconds
    bool linksRechtsTauschen = false; // USB pedal units labelled the other way round
    QString weitereGeraete;           // "vvvv:pppp ..." USB pedal models read like the listed ones
    audio::ClaritySettings Klang;     // the clarity filters, all off until the typist asks

    int winversion = 0;
    QString sprache;
    QString sprachwahl = QStringLiteral("auto"); // the stored choice: auto, de, en, fr or it
    QStringList Tastenliste;
};
