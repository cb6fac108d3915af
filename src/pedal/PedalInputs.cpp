// The serial unit's share is remembered apart, so a USB pedal let go is seen as released even
// while the serial read fails, and a serial port that was closed holds nothing down.
#include "PedalInputs.h"

#include "pedal/PedalDevice.h"
#include "pedal/UsbPedals.h"
#include "state/Zustand.h"

PedalInputs::PedalInputs(Zustand& zustand, PedalDevice& serial, UsbPedals& usb)
    : zustand_(zustand), serial_(serial), usb_(usb) {
    serial_.linesChanged = [this] {
        if (readSerial() || usbSeen_)
            tell();
    };
    // The USB units were read just before they tell.
    usb_.heldChanged = [this] {
        usbSeen_ = usbSeen_ || usb_.present();
        tell();
    };
}

std::optional<HeldPedals> PedalInputs::read() {
    usb_.poll();
    const std::optional<HeldPedals> serial = readSerial();
    usbSeen_ = usbSeen_ || usb_.present();
    if (!usbSeen_ && !serial)
        return std::nullopt;
    return held();
}

std::optional<HeldPedals> PedalInputs::readSerial() {
    const std::optional<HeldPedals> serial = serial_.portabfrage();
    if (serial)
        serialHeld_ = *serial;
    else if (!zustand_.portoffen)
        serialHeld_ = {};
    return serial;
}

HeldPedals PedalInputs::held() const {
    HeldPedals held = serialHeld_;
    if (usbSeen_) {
        const HeldPedals usb = usb_.held();
        held.rewind = held.rewind || usb.rewind;
        held.play = held.play || usb.play;
    }
    return held;
}

void PedalInputs::tell() {
    if (changed)
        changed(held());
}
