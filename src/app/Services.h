// The platform services the program works through, each with the real desktop one as default.
#pragma once

#include "engine/AudioOutput.h"
#include "engine/Player.h"
#include "platform/Dialogs.h"
#include "platform/HotkeyService.h"
#include "platform/KeyInjector.h"
#include "platform/Shell.h"
#include "platform/VolumeProgram.h"
#include "platform/hid/HidrawDevices.h"
#include "platform/serial/SerialLines.h"

#include <QString>
#include <memory>

class QWidget;

struct Services {
    std::unique_ptr<audio::Player> player;        // default: our engine on the chosen output
    std::unique_ptr<Dialogs> dialogs;             // default: Qt's message boxes and file dialog
    std::unique_ptr<Shell> shell;                 // default: the freedesktop shell
    std::unique_ptr<SerialLines> serial;          // default: the POSIX serial ports
    std::unique_ptr<HotkeyService> hotkeys;       // default: keys grabbed on the X root window
    std::unique_ptr<KeyInjector> keys;            // default: XTest
    std::unique_ptr<VolumeProgram> volumeProgram; // default: the desktop's volume control
    HidrawRoots hidrawRoots;                      // default: /sys and /dev
    // What the default player's output choice has to tell the user.
    audio::OutputProblem outputProblem = audio::OutputProblem::None;

    // Fills every service that is not set with its default; dialogs open over `dialogParent`.
    void completeWithDefaults(QWidget* dialogParent);
};
