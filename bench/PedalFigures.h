// A pedal line change to the first sound out, through the real window logic and sound output.
#pragma once

#include <QString>

struct PedalFigures {
    double medianMs = -1; // serial unit: play line change to first sound
    double maxMs = -1;
    double usbMedianMs = -1; // USB unit: play report to first sound
    double usbMaxMs = -1;
    int tickMs = 140;
};

// Opens `file` in a main window with a simulated serial unit and a simulated USB unit (a FIFO
// standing for its hidraw node), presses each play pedal 20 times and times each press to the
// first sound in the test sink's monitor.
PedalFigures measurePedalFigures(const QString& file);
