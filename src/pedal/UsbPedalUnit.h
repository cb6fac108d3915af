// One USB pedal unit that is open: its model and the state of its latest report.
#pragma once

#include "pedal/HidPedalModels.h"
#include "platform/hid/HidrawNode.h"

#include <memory>

class UsbPedalUnit {
public:
    UsbPedalUnit(HidPedalModel model, std::unique_ptr<HidrawNode> node);

    struct Reading {
        bool alive = true;      // false: the unit is gone and to be dropped
        int forwardPresses = 0; // presses of the forward pedal among the reports just read
    };
    // Takes every waiting report; the latest one decides what is held.
    Reading readPending(bool swapLeftRight);
    HeldPedals held(bool swapLeftRight) const;

    const HidPedalModel& model() const { return model_; }
    int descriptor() const { return node_->descriptor(); }

private:
    HidPedalModel model_;
    std::unique_ptr<HidrawNode> node_;
    quint8 latest_ = 0; // first byte of the latest report
};
