// What the bus services may ask of the program and read from it; the program fills it in.
#pragma once

#include "engine/ClaritySettings.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace remote {

// What a client can see of the program at one moment.
struct RemoteState {
    bool fileReady = false;
    bool playing = false;
    qint64 positionMs = 0;
    qint64 lengthMs = 0;
    QString path;
    double volume = 1.0; // 0 to 1
    int tempo = 100;     // percent
};

// Each command takes the same path as the button, key or menu entry that does the same.
struct RemoteCommands {
    std::function<void(const QString& path)> open; // admitted as from the File menu
    std::function<void(const QString& activationToken)> raise;
    std::function<void()> quit; // as closing the window
    std::function<void()> play;
    std::function<void()> pause;
    std::function<void()> rewind;
    std::function<void()> forward;
    std::function<void()> typeReference;
    std::function<void()> setMarker;
    std::function<void()> jumpToMarker;
    std::function<void(qint64 ms)> seekTo; // as a move of the position bar
    std::function<void(double volume)> setVolume;
    std::function<void(int percent)> setTempo; // as the tempo box
    std::function<RemoteState()> state;
    // Hands over `changed`, which the program calls whenever what state() returns may have
    // changed apart from the position (a file opened, play or pause, the volume, the tempo); a
    // call too many does no harm. Optional: without it nothing is told.
    std::function<void(std::function<void()> changed)> watchState;
    // The clarity filters as the menu shows them; a change goes the menu's way.
    std::function<audio::ClaritySettings()> clarity;
    std::function<void(audio::ClaritySettings)> setClarity;
    std::function<void()> next; // the worklist's
    std::function<void()> done;
    std::function<void()> handBack;
    std::function<QStringList()> worklist;   // one line per dictation, as the bus shows it
    std::function<QStringList()> keyPanels;  // the status bar's key panels as they read
    std::function<QString()> referenceText;  // as F5 would write it now
    std::function<qint64()> referenceOffset; // the open file's seconds added to each reference
};

} // namespace remote
