// The pedal read: the serial unit and the USB units together into the pedals held, handed on as
// a value whenever either kind of unit shows a change.
#pragma once

#include "pedal/HidPedalModels.h"

#include <functional>
#include <optional>

struct Zustand;
class PedalDevice;
class UsbPedals;

class PedalInputs {
public:
    // Takes the change reports of both units over.
    PedalInputs(Zustand& zustand, PedalDevice& serial, UsbPedals& usb);

    // Runs on the main thread when a unit shows a change, with the pedals then held on both kinds
    // of unit. Only the unit that told is read, once; the other one counts as last read.
    std::function<void(HeldPedals)> changed;

    // Reads both kinds of unit, for the tick; a pedal held on either counts. Until a USB unit has
    // been seen this is the serial read alone, and a failed one reads nothing.
    std::optional<HeldPedals> read();

private:
    // The serial unit's lines, kept as its share when they could be read.
    std::optional<HeldPedals> readSerial();
    HeldPedals held() const;
    void tell();

    Zustand& zustand_;
    PedalDevice& serial_;
    UsbPedals& usb_;
    HeldPedals serialHeld_; // the serial unit's last successful read
    bool usbSeen_ = false;
};
