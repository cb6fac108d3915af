// A pedal line change to the first sound out, through the real window logic and sound output.
#pragma once

#include <QString>

struct PedalFigures {
    double medianMs = -1;
    double maxMs = -1;
    int tickMs = 140;
};

// Opens `file` in a main window whose serial unit is simulated, presses the play pedal 20 times
// and times each press to the first sound in the test sink's monitor.
PedalFigures measurePedalFigures(const QString& file);
