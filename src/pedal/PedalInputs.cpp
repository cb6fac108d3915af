// The serial unit's share is remembered apart, so a USB pedal let go is seen as released even
// while the serial read fails, and a serial port that was closed holds nothing down.
#include "PedalInputs.h"

#include "pedal/PedalDevice.h"
#include "pedal/UsbPedals.h"
#include "state/Zustand.h"

PedalInputs::PedalInputs(Zustand& zustand, PedalDevice& serial, UsbPedals& usb)
    : zustand_(zustand), serial_(serial), usb_(usb) {
    const auto tell = [this] {
        if (changed)
            changed();
    };
    serial_.linesChanged = tell;
    usb_.heldChanged = tell;
}

void PedalInputs::portabfrage() {
    usb_.poll();
    const std::optional<HeldPedals> serial = serial_.portabfrage();
    if (serial)
        serialHeld_ = *serial;
    else if (!zustand_.portoffen)
        serialHeld_ = {};
    usbSeen_ = usbSeen_ || usb_.present();
    if (!usbSeen_ && !serial)
        return;
    HeldPedals held = serialHeld_;
    if (usbSeen_) {
        const HeldPedals usb = usb_.held();
        held.rewind = held.rewind || usb.rewind;
        held.play = held.play || usb.play;
    }
    // The run state learns the reading once, whichever units it came from.
    zustand_.rewind = held.rewind;
    zustand_.play = held.play;
}
