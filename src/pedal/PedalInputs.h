// The tick's pedal read: the serial unit and the USB units together into rewind and play.
#pragma once

#include "pedal/HidPedalModels.h"

struct Zustand;
class PedalDevice;
class UsbPedals;

class PedalInputs {
public:
    PedalInputs(Zustand& zustand, PedalDevice& serial, UsbPedals& usb);

    // Reads both kinds of unit; a pedal held on either counts. Until a USB unit has been seen
    // this is the serial read alone, where a failed read changes nothing.
    void portabfrage();

private:
    Zustand& zustand_;
    PedalDevice& serial_;
    UsbPedals& usb_;
    HeldPedals serialHeld_; // the serial unit's last successful read
    bool usbSeen_ = false;
};
