// The player's own output volume takes the place of the sound card's wave-out volume, so a
// change here never touches other programs' sound.
#include "extras/PlayerVolume.h"

#include "engine/Player.h"

void Lautstaerke_lesen(const audio::Player& player, quint16& left, quint16& right) {
    const audio::OutputVolume volume = player.volume();
    left = volume.left;
    right = volume.right;
}

void Lautstaerke_setzen(audio::Player& player, quint16 left, quint16 right) {
    player.setVolume(audio::OutputVolume{left, right});
}
