// The pedal read: the serial unit and the USB units together into rewind and play, and the word
// from either kind of unit that a pedal changed.
#pragma once

#include "pedal/HidPedalModels.h"

#include <functional>

struct Zustand;
class PedalDevice;
class UsbPedals;

class PedalInputs {
public:
    // Takes the change reports of both units over.
    PedalInputs(Zustand& zustand, PedalDevice& serial, UsbPedals& usb);

    // Runs on the main thread when a unit shows a change, so the pedal step need not wait for
    // the tick; the change itself is found by the next portabfrage.
    std::function<void()> changed;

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
