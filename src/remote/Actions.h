// The actions another program can ask of the running one, by command-line option and bus method.
#pragma once

#include <array>

namespace remote {

struct Action {
    const char* option;      // the command-line option without its dashes
    const char* method;      // the method of the own bus interface
    const char* description; // for --help
};

inline constexpr std::array<Action, 11> kActions{{
    {"play", "Play", "Start playback in the running Horchwerk."},
    {"pause", "Pause", "Pause playback (with the step back on pause)."},
    {"toggle", "Toggle", "Play when paused, pause when playing."},
    {"rewind", "Rewind", "Jump back by the rewind step."},
    {"forward", "Forward", "Jump forward by 5 seconds."},
    {"type-reference", "TypeReference",
     "Type the position reference \"<<N>>\" into the focused program, as F5 does (through "
     "the extension while a Writer document is active)."},
    {"set-marker", "SetMarker", "Set the marker at the current second."},
    {"jump-to-marker", "JumpToMarker", "Jump to the marker."},
    {"next", "Next", "Take the next new dictation of the worklist and open it."},
    {"done", "Done", "Mark the open dictation of the worklist done."},
    {"hand-back", "HandBack", "Give the open dictation back to the worklist, keeping its marker."},
}};

} // namespace remote
