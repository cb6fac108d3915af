// Start-up, CPU, wake-ups, memory and how soon a change while playing is heard, beside references
// measured in the same run: a bare Qt Widgets window with one label, and mpv playing the same
// file.
#pragma once

#include <QString>

struct LeanFiles {
    QString program;    // the program under test
    QString bareWindow; // the bench's bare window
    QString engine;     // the program's sound engine library, loaded into the bare window for
                        // the memory floor: what FFmpeg and PulseAudio cost before a byte plays
    QString sample;     // a short dictation
    QString longFile;   // a 2-hour MP3
};

// Runs `rounds` rounds, the references and the program alternating, and prints one table.
void printLeanFigures(const LeanFiles& files, int rounds);
