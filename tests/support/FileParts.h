// The recent list, the file admission and the recent list's commands, wired as the program wires
// them: closing a file clears the displays through the position display.
#pragma once

#include "control/PositionDisplay.h"
#include "files/FileAdmission.h"
#include "files/RecentFileCommands.h"
#include "files/RecentFiles.h"

#include <functional>

struct FileParts {
    FileParts(Zustand& zustand, MainDisplay& shown, audio::Player& player, Dialogs& dialogs,
              Shell& shell, const Texte& texte, PositionDisplay& display,
              std::function<void()> jumpToMarker)
        : recent(zustand, shown), admission(zustand, shown, player, dialogs, shell, texte, recent,
                                            [&display] { display.anzeige_auf_0(); }),
          commands(
              zustand, shown, dialogs, shell, texte, admission,
              [&display] { display.anzeige_auf_0(); }, std::move(jumpToMarker)) {}

    RecentFiles recent;
    FileAdmission admission;
    RecentFileCommands commands;
};
