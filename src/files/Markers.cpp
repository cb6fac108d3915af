// A marker is whole seconds: position div 1000 when set, marker × 1000 when applied.
#include "Markers.h"

#include "control/Transport.h"
#include "engine/Player.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"

#include <algorithm>

// Every command below finds the open file's entry through currentEntry; when there is none, each
// one does nothing, and the getters give 0 or no channel.
Markers::Markers(Zustand& zustand, MainDisplay& shown, audio::Player& player, Transport& transport,
                 std::function<void()> inispeichern)
    : z_(zustand), shown_(shown), player_(player), transport_(transport),
      inispeichern_(std::move(inispeichern)) {}

// The shown path is compared as an exact string against each recent entry, and the first equal
// entry wins.
int Markers::currentEntry() const {
    const QString& path = shown_.path();
    if (path.isEmpty())
        return -1;
    for (int i = 0; i < Zustand::kLetzteAnzahl; ++i)
        if (z_.letzteDateien[size_t(i)] == path)
            return i;
    return -1;
}

void Markers::Markierungsetzen1Click() {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    // Only in compatible mode is the stored marker taken from the player, in whole seconds: a
    // position of 83 500 ms stores 83. In the other mode the stored marker is left as it was, and
    // only the display changes.
    if (z_.kompatibel)
        z_.letzteMarken[size_t(entry)] = int(player_.Position() / 1000);
    // The marker shown is the second the display shows, as the last tick or jump left it.
    shown_.setMarker(shown_.second().toInt());
    inispeichern_();
}

void Markers::zurMarkierungspringen1Click() {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    // The stored marker drives both displays and the seek: marker 83 shows "83" and seeks to 83
    // 000 ms.
    const int marke = z_.letzteMarken[size_t(entry)];
    shown_.setSecond(QString::number(marke));
    shown_.setMarker(marke);
    // Out of compatible mode the player is not moved and the displays keep the marker.
    if (z_.kompatibel)
        transport_.seekTo(qint64(marke) * 1000);
}

int Markers::versatz() const {
    const int entry = currentEntry();
    // The offset is looked up by path, not by entry index; value() gives 0 for a path that has
    // none stored.
    return entry < 0 ? 0 : z_.versaetze.value(z_.letzteDateien[size_t(entry)]);
}

void Markers::setVersatz(int seconds) {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    // Negative offsets are stored as 0.
    z_.versaetze.insert(z_.letzteDateien[size_t(entry)], std::max(seconds, 0));
    inispeichern_();
}

std::optional<audio::ClarityChannel> Markers::kanal() const {
    const int entry = currentEntry();
    const auto found =
        entry < 0 ? z_.kanaele.cend() : z_.kanaele.find(z_.letzteDateien[size_t(entry)]);
    if (found == z_.kanaele.cend())
        return std::nullopt;
    return *found;
}

void Markers::setKanal(audio::ClarityChannel channel) {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    z_.kanaele.insert(z_.letzteDateien[size_t(entry)], channel);
    inispeichern_();
}

void Markers::Markierunglschen1Click() {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    // Clearing zeroes the marker but keeps the file's entry in the list.
    z_.letzteMarken[size_t(entry)] = 0;
    shown_.setMarker(0);
    inispeichern_();
}
