// The serial unit's share is remembered apart, so a USB pedal let go is seen as released even
// while the serial read fails, and a serial port that was closed holds nothing down.
#include "PedalInputs.h"

#include "pedal/PedalDevice.h"
#include "pedal/UsbPedals.h"
#include "state/Zustand.h"

PedalInputs::PedalInputs(Zustand& zustand, PedalDevice& serial, UsbPedals& usb)
    : zustand_(zustand), serial_(serial), usb_(usb) {}

void PedalInputs::portabfrage() {
    usb_.poll();
    if (serial_.portabfrage())
        serialHeld_ = {zustand_.rewind, zustand_.play, false};
    else if (!zustand_.portoffen)
        serialHeld_ = {};
    usbSeen_ = usbSeen_ || usb_.present();
    if (!usbSeen_)
        return;
    const HeldPedals usb = usb_.held();
    zustand_.rewind = serialHeld_.rewind || usb.rewind;
    zustand_.play = serialHeld_.play || usb.play;
}
