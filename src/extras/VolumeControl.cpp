// The lock counts four ticks of 100 ms: a click is ignored for about 400 ms after the last one
// that acted.
#include "extras/VolumeControl.h"

#include "i18n/Texte.h"
#include "platform/Dialogs.h"
#include "platform/VolumeProgram.h"
#include "state/Zustand.h"

#include <QTimer>

namespace {

constexpr int kLockTickMs = 100;
constexpr int kLockTicks = 4;

} // namespace

VolumeControl::VolumeControl(Zustand& zustand, QTimer& timer2, VolumeProgram& program,
                             Dialogs& dialogs, const Texte& texte)
    : z_(zustand), timer2_(timer2), program_(program), dialogs_(dialogs), texte_(texte) {}

void VolumeControl::BitBtn1Click() {
    if (z_.lautstaerkesperre != 0)
        return;
    z_.lautstaerkesperre = 1;
    timer2_.start(kLockTickMs);
    if (program_.isOpen())
        program_.close();
    else if (!program_.start())
        dialogs_.ShowMessage(texte_.txt_Meldung_keine_Lautstaerke);
}

void VolumeControl::Timer2Timer() {
    if (z_.lautstaerkesperre >= kLockTicks) {
        z_.lautstaerkesperre = 0;
        timer2_.stop();
    } else {
        ++z_.lautstaerkesperre;
    }
}
