// The USB foot pedals read through hidraw: their IDs, and which bit of a report is which pedal.
#pragma once

#include "platform/hid/HidrawDevices.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Pedals held according to one report: left rewinds, middle plays, right jumps forward.
struct HeldPedals {
    bool rewind = false;
    bool play = false;
    bool forward = false;
    friend bool operator==(const HeldPedals&, const HeldPedals&) = default;
};

struct HidPedalModel {
    UsbId id;
    QString name;
    // Masks in the report's first byte.
    quint8 left = 0;
    quint8 middle = 0;
    quint8 right = 0;
};

// A listed model, or one of `extra` (IDs the typist added) with the usual three-pedal layout.
std::optional<HidPedalModel> findHidPedalModel(UsbId id, const QList<UsbId>& extra = {});

// What a report's first byte shows; bits outside the model's pedals are ignored. Swapping
// left and right serves units that are labelled the other way round.
HeldPedals decodePedalReport(const HidPedalModel& model, quint8 firstByte, bool swapLeftRight);

// "vvvv:pppp" pairs as lsusb prints them, several per entry separated by spaces or commas;
// anything else is skipped.
QList<UsbId> parseUsbIds(const QStringList& entries);
