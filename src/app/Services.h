// The platform services the program works through, each with the real desktop one as default.
#pragma once

#include "engine/AudioOutput.h"
#include "engine/Player.h"
#include "platform/Bell.h"
#include "platform/Dialogs.h"
#include "platform/HotkeyService.h"
#include "platform/KeyInjector.h"
#include "platform/Shell.h"
#include "platform/VolumeProgram.h"
#include "platform/hid/HidrawDevices.h"
#include "platform/portal/PortalConnection.h"
#include "platform/portal/PortalKeyInjector.h"
#include "platform/serial/SerialLines.h"

#include <QString>
#include <memory>

class QWidget;

struct Services {
    std::unique_ptr<audio::Player> player; // default: our engine on the chosen output
    std::unique_ptr<Dialogs> dialogs;      // default: Qt's message boxes and file dialog
    std::unique_ptr<Shell> shell;          // default: the freedesktop shell
    std::unique_ptr<SerialLines> serial;   // default: the POSIX serial ports
    // Keys and typing: on X11 a grab on the root window and XTest; in a Wayland session the
    // desktop portals, over one connection that outlives both.
    std::unique_ptr<PortalConnection> portal;
    std::unique_ptr<HotkeyService> hotkeys;
    std::unique_ptr<KeyInjector> keys;
    PortalKeyInjector* portalKeys = nullptr; // the typing through the portal, where it is in use
    std::unique_ptr<VolumeProgram> volumeProgram; // default: the desktop's volume control
    std::unique_ptr<Bell> bell; // default: the sound theme's bell, silent with HORCH_AUDIO=null
    HidrawRoots hidrawRoots;    // default: /sys and /dev
    // What the default player's output choice has to tell the user.
    audio::OutputProblem outputProblem = audio::OutputProblem::None;

    // Fills every service that is not set with its default; dialogs open over `dialogParent`.
    void completeWithDefaults(QWidget* dialogParent);
    // A Wayland session: Qt runs on Wayland, or the session says so (Qt may run on XWayland).
    static bool waylandSession();
};
