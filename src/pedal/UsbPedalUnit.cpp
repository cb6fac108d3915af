// A press is counted where a report shows the forward pedal down after one that showed it up,
// so a held pedal repeating its state in further reports jumps only once.
#include "UsbPedalUnit.h"

UsbPedalUnit::UsbPedalUnit(HidPedalModel model, std::unique_ptr<HidrawNode> node)
    : model_(std::move(model)), node_(std::move(node)) {}

UsbPedalUnit::Reading UsbPedalUnit::readPending(bool swapLeftRight) {
    Reading reading;
    reading.alive = node_->readPending([&](QByteArrayView report) {
        const quint8 next = quint8(report[0]);
        if (decodePedalReport(model_, next, swapLeftRight).forward &&
            !decodePedalReport(model_, latest_, swapLeftRight).forward)
            ++reading.forwardPresses;
        latest_ = next;
    });
    return reading;
}

HeldPedals UsbPedalUnit::held(bool swapLeftRight) const {
    return decodePedalReport(model_, latest_, swapLeftRight);
}
