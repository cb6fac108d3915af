// The heard position stays as the player paused it; the stop key's path sets flags and lamps.
#include "control/SoundLoss.h"

#include "control/Transport.h"
#include "engine/Player.h"
#include "i18n/Texte.h"
#include "platform/Dialogs.h"

SoundLoss::SoundLoss(audio::Player& player, Transport& transport, Dialogs& dialogs,
                     const Texte& texte)
    : player_(player), transport_(transport), dialogs_(dialogs), texte_(texte) {
    player_.setSoundServerLostHandler([this] { lost(); });
}

SoundLoss::~SoundLoss() {
    player_.setSoundServerLostHandler({});
}

void SoundLoss::lost() {
    transport_.pause();
    dialogs_.ShowMessage(texte_.txt_Meldung_Soundserver_verloren);
}
