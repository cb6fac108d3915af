// The port the box names is the one that is open, so the pedal works at once without a restart.
#include "ui/PedalPortChoice.h"

#include "i18n/Texte.h"
#include "pedal/PedalDevice.h"
#include "pedal/PortNameRule.h"
#include "platform/Dialogs.h"
#include "run/Tick.h"
#include "settings/SettingsChoices.h"
#include "state/Zustand.h"

#include <QComboBox>

PedalPortChoice::PedalPortChoice(SettingsChoices& choices, PedalDevice& pedal, Tick& tick,
                                 Dialogs& dialogs, const Texte& texte, QComboBox& box,
                                 std::function<QString()> usbSearch)
    : choices_(choices), zustand_(choices.zustand()), pedal_(pedal), tick_(tick), dialogs_(dialogs),
      texte_(texte), box_(box), usbSearch_(std::move(usbSearch)) {}

void PedalPortChoice::ComboBox1Change() {
    if (zustand_.portoffen)
        pedal_.portclose();
    choices_.setPedalport(portNameOrEmpty(box_.currentText()));
    box_.setEditText(zustand_.pedalport);
    if (!zustand_.pedalport.isEmpty())
        openChosenPort();
}

void PedalPortChoice::SpeedButton1Click() {
    // The tick stays held while the search has the serial ports, message box included.
    const TickHold hold(tick_);
    pedal_.portclose();
    choices_.setPedalport(QString());
    pedal_.pvt();
    const QString usbNote = usbSearch_ ? usbSearch_() : QString();
    if (zustand_.pedalport.isEmpty()) {
        dialogs_.ShowMessage(usbNote.isEmpty() ? texte_.txt_Meldung_keine_Schnittstelle : usbNote);
        return;
    }
    box_.setEditText(zustand_.pedalport);
    openChosenPort();
    if (!usbNote.isEmpty())
        dialogs_.ShowMessage(usbNote);
}

// A port the user named is taken for the unit's, so the tick reads it from now on; one that
// cannot be opened stays chosen, and the user learns why the pedal is silent.
void PedalPortChoice::openChosenPort() {
    if (pedal_.portopen(zustand_.pedalport))
        choices_.setPedalGefunden();
    else
        dialogs_.showError(texte_.txt_Meldung_Schnittstelle_nicht_offen.arg(zustand_.pedalport));
}
