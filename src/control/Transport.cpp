// Every decision is taken on the run-state flags; the player is told only in compatible mode.
#include "control/Transport.h"

#include "control/PositionDisplay.h"
#include "engine/Player.h"
#include "i18n/Texte.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"

#include <algorithm>

namespace {

constexpr int kTicksWithoutPass = 50;
constexpr qint64 kHalfSecondMs = 500;
constexpr qint64 kForwardMs = 5000;

} // namespace

Transport::Transport(Zustand& zustand, MainDisplay& shown, audio::Player& player,
                     PositionDisplay& display, const Texte& texte)
    : zustand_(zustand), shown_(shown), player_(player), display_(display), texte_(texte) {
    barConnection_ = QObject::connect(&shown_.bar, &PositionBar::movedByUser,
                                      [this](int value) { seekTo(value); });
}

Transport::~Transport() {
    QObject::disconnect(barConnection_);
}

void Transport::Timer1Timer(std::optional<HeldPedals> held) {
    if (!zustand_.dateibereit)
        return;
    ++zustand_.takt;
    const bool pedalChanged = takePedals(held);
    if (zustand_.kompatibel) {
        showStatus();
        stopAtEndOfMedia();
    }
    display_.showDiagnosticPositions();
    if (zustand_.kompatibel)
        display_.showPlayerSecond();
    if (pedalChanged)
        actOnPedalChange();
    // A held pedal is seen again now and then, so a missed change cannot stick.
    if (zustand_.takt > kTicksWithoutPass)
        passFromTick();
}

void Transport::showStatus() {
    if (!zustand_.kompatibel)
        return;
    shown_.setStatus(zustand_.playtaste          ? texte_.txt_Status_Wiedergabe
                     : player_.soundServerLost() ? texte_.txt_Status_kein_Soundserver
                                                 : texte_.txt_Status_Pause);
}

void Transport::pedalsChanged(HeldPedals held) {
    if (!zustand_.dateibereit)
        return;
    if (takePedals(held))
        actOnPedalChange();
}

void Transport::audiosteuerung() {
    if (!zustand_.dateibereit)
        return;
    if (zustand_.rewind)
        rewind();
    if (zustand_.playtaste) {
        startPlayback();
    } else if (!zustand_.play) {
        // Releasing the pedal pauses only in push-button mode; in switch mode the press counts.
        if (!zustand_.pedalschalter && zustand_.spielt)
            pausePlayback();
    } else if (!zustand_.pedalschalter) {
        startPlayback();
    } else if (zustand_.schalterstand) {
        pausePlayback();
        zustand_.schalterstand = false;
    } else {
        startPlayback();
        zustand_.schalterstand = true;
    }
}

void Transport::play() {
    tellCommanded();
    if (!zustand_.dateibereit)
        return;
    zustand_.playtaste = true;
    audiosteuerung();
    display_.anzeigeaktualisieren();
    // A key, a button or a media control shows its effect now, not at the next tick.
    showStatus();
}

void Transport::pause() {
    tellCommanded();
    if (!zustand_.dateibereit)
        return;
    zustand_.playtaste = false;
    zustand_.schalterstand = false;
    shown_.setPlayLamp(false);
    pausePlayback();
    // A play pedal still held takes playback up again in this pass.
    audiosteuerung();
    display_.anzeigeaktualisieren();
    showStatus();
}

void Transport::rewind() {
    jump(-zustand_.Ruecksprung * kHalfSecondMs);
}

void Transport::forward() {
    jump(kForwardMs);
}

void Transport::playOrOpen() {
    if (!zustand_.dateibereit) {
        if (Datei_laden)
            Datei_laden();
        return;
    }
    // A file played to its end starts again from the beginning.
    if (zustand_.kompatibel && player_.Length() == player_.Position() && !zustand_.spielt)
        player_.setPosition(0);
    play();
}

// The bar shows the target before the seek, so the variable display tells where from and
// where to; out of compatible mode nothing seeks and the seconds display shows "0".
void Transport::seekTo(qint64 ms) {
    tellCommanded();
    if (!zustand_.dateibereit)
        return;
    const qint64 target = std::clamp<qint64>(ms, 0, std::max<qint64>(player_.Length(), 0));
    shown_.bar.setValue(PositionBar::valueFor(target));
    display_.showDiagnosticPositions();
    if (!zustand_.kompatibel) {
        shown_.setSecond(QStringLiteral("0"));
        return;
    }
    const bool spielt = zustand_.spielt;
    if (spielt)
        player_.Stop();
    player_.setPosition(target);
    if (spielt)
        player_.Play();
    display_.TrackBar_aktualisieren();
}

void Transport::MediaPlayer1Click(bool playButton) {
    tellCommanded();
    zustand_.play = playButton;
    display_.TrackBar_aktualisieren();
    audiosteuerung();
    // The handler does not replace the button's own action; it runs after it.
    if (!zustand_.kompatibel)
        return;
    if (playButton)
        player_.Play();
    else
        player_.Stop();
}

void Transport::startPlayback() {
    if (zustand_.kompatibel) {
        player_.Play();
        if (player_.soundServerLost()) {
            holdWithoutSound();
            return;
        }
    }
    zustand_.spielt = true;
}

// The play press stays unanswered: the flags and the lamp as the stop key leaves them, and the
// status says why.
void Transport::holdWithoutSound() {
    zustand_.spielt = false;
    zustand_.playtaste = false;
    zustand_.schalterstand = false;
    shown_.setPlayLamp(false);
    shown_.setStatus(texte_.txt_Status_kein_Soundserver);
}

void Transport::pausePlayback() {
    if (zustand_.kompatibel)
        player_.Stop();
    zustand_.spielt = false;
}

// The target is handed on unclamped; the player decides what a position outside the media means.
void Transport::jump(qint64 offsetMs) {
    tellCommanded();
    if (!zustand_.dateibereit)
        return;
    const bool spielte = zustand_.spielt;
    if (zustand_.kompatibel) {
        player_.Stop();
        player_.setPosition(player_.Position() + offsetMs);
    }
    display_.TrackBar_aktualisieren();
    if (zustand_.kompatibel && spielte)
        player_.Play();
}

void Transport::stopAtEndOfMedia() {
    if (player_.Length() != player_.Position())
        return;
    player_.Stop();
    zustand_.spielt = false;
    zustand_.playtaste = false;
}

// A change is seen by exactly one step: the one that records it.
bool Transport::takePedals(const std::optional<HeldPedals>& held) {
    if (!held)
        return false;
    const bool changed = held->rewind != zustand_.rewind || held->play != zustand_.play;
    zustand_.rewind = held->rewind;
    zustand_.play = held->play;
    return changed;
}

void Transport::actOnPedalChange() {
    // A pedal takes playback over from the play command.
    if (zustand_.playtaste)
        pause();
    showLamps();
    passFromTick();
}

void Transport::showLamps() {
    shown_.setLamps(zustand_.rewind, zustand_.play || zustand_.schalterstand);
}

// Passes run by commands leave the count alone; only the tick's own passes restart it.
void Transport::passFromTick() {
    audiosteuerung();
    display_.anzeigeaktualisieren();
    zustand_.takt = 0;
}

void Transport::tellCommanded() {
    if (commanded)
        commanded();
}
