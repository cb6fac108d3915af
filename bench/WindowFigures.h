// Figures measured through the real program on the test display and sound server.
#pragma once

#include <QString>

struct WindowFigures {
    double startToWindowMs = -1; // process start to the main window mapped
    double playToSoundMedianMs = -1;
    double playToSoundMaxMs = -1;
    double keyToSoundMedianMs = -1; // the play key (F4) pressed while another window is active
    double keyToSoundMaxMs = -1;
};

// Starts `program` with `file` a few times; needs DISPLAY and the test sink.
WindowFigures measureWindowFigures(const QString& program, const QString& file);
