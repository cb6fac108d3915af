// The marker commands of the Edit menu: set, jump to and clear the current file's marker second;
// and the file's reference offset and channel, which are kept beside its marker.
#pragma once

#include "engine/ClaritySettings.h"

#include <functional>
#include <optional>

struct Zustand;
class Transport;
class MainDisplay;
namespace audio {
class Player;
}

class Markers {
public:
    // `inispeichern` writes all settings; every set and clear is saved at once. The jump seeks
    // through the transport.
    Markers(Zustand& zustand, MainDisplay& shown, audio::Player& player, Transport& transport,
            std::function<void()> inispeichern);

    void Markierungsetzen1Click();
    void zurMarkierungspringen1Click();
    void Markierunglschen1Click();

    // Whether the open file has a recent entry, which holds its marker and offset.
    bool hasEntry() const { return currentEntry() >= 0; }
    // The seconds added to each reference of the open file (0 while none is open or set).
    int versatz() const;
    // Kept with the file's marker and saved at once; nothing while no file is open.
    void setVersatz(int seconds);
    // The channel heard in the open file, when one was chosen for it.
    std::optional<audio::ClarityChannel> kanal() const;
    // Kept with the file's marker and saved at once; nothing while no file is open.
    void setKanal(audio::ClarityChannel channel);

private:
    // The recent entry of the open file, or -1 (also while no file is open: the empty path
    // must not match a free entry).
    int currentEntry() const;

    Zustand& z_;
    MainDisplay& shown_;
    audio::Player& player_;
    Transport& transport_;
    std::function<void()> inispeichern_;
};
