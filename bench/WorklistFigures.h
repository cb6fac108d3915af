// How long a large incoming folder takes to list, and what watching it costs while idle.
#pragma once

#include <QString>

struct WorklistFigures {
    int dictations = 0;
    double firstListingMs = -1;   // start of the worklist to its first whole listing
    double allLengthsMs = -1;     // until every row's length and tags are read
    double longestUiStallMs = -1; // the window's thread's longest wait meanwhile
    double idleCpuMs = -1;        // CPU time of the whole process over the idle span
    int idleSeconds = 0;
};

// Fills `folder` with `count` dictations (WAV and MP3, made once and copied), then lists it with
// a worklist as the program does, off the window's thread.
WorklistFigures measureWorklistFigures(const QString& folder, int count, int idleSeconds);
