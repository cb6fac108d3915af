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
#include "platform/portal/PortalHotkeyService.h"
#include "platform/portal/PortalKeyInjector.h"
#include "platform/serial/SerialLines.h"

#include <QString>
#include <memory>

class QWidget;
namespace audio {
class DeferredPlayer;
}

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
    PortalHotkeyService* portalShortcuts = nullptr; // the keys through the portal, likewise
    std::unique_ptr<VolumeProgram> volumeProgram;   // default: the desktop's volume control
    std::unique_ptr<Bell> bell; // default: the sound theme's bell, silent with HORCH_AUDIO=null
    HidrawRoots hidrawRoots;    // default: /sys and /dev
    // What a player put in here has to tell of its output's choice.
    audio::OutputProblem outputProblem = audio::OutputProblem::None;
    // The default player, which loads the engine on a thread of its own from the moment it is
    // made; null when the player was put in.
    audio::DeferredPlayer* deferredPlayer = nullptr;

    // Makes the default player now unless one was put in; the engine loads while the rest starts,
    // or, without `loadAtOnce`, once the player's startLoading() or its first use asks for it.
    audio::DeferredPlayer* deferEngine(bool loadAtOnce = true);
    // What the output's choice has to tell the user; waits for the default player's choice.
    audio::OutputProblem soundOutputProblem() const;

    // Fills every service that is not set with its default; dialogs open over `dialogParent`.
    void completeWithDefaults(QWidget* dialogParent);
    // A Wayland session: Qt runs on Wayland, or the session says so (Qt may run on XWayland).
    static bool waylandSession();
};
