// What the program does when the sound server goes away: it pauses as the stop key does and
// says why, once for each loss.
#pragma once

class Dialogs;
class Texte;
class Transport;
namespace audio {
class Player;
}

class SoundLoss {
public:
    // Takes the player's loss handler for as long as it lives.
    SoundLoss(audio::Player& player, Transport& transport, Dialogs& dialogs, const Texte& texte);
    ~SoundLoss();
    SoundLoss(const SoundLoss&) = delete;
    SoundLoss& operator=(const SoundLoss&) = delete;

private:
    void lost();

    audio::Player& player_;
    Transport& transport_;
    Dialogs& dialogs_;
    const Texte& texte_;
};
