// The output volume that the file admission saves and restores, per channel 0 to 65535.
#pragma once

#include <QtGlobal>

namespace audio {
class Player;
}

void Lautstaerke_lesen(const audio::Player& player, quint16& left, quint16& right);
void Lautstaerke_setzen(audio::Player& player, quint16 left, quint16 right);
