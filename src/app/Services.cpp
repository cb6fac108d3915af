// The defaults are made only for what the caller left empty, so tests and the benchmark can put
// any one of them in.
#include "app/Services.h"

#include "engine/AudioOutput.h"
#include "engine/DeferredPlayer.h"
#include "platform/DesktopShell.h"
#include "platform/DesktopVolumeProgram.h"
#include "platform/SoundThemeBell.h"
#include "platform/portal/PortalHotkeyService.h"
#include "platform/serial/PosixSerialLines.h"
#include "platform/x11/X11HotkeyService.h"
#include "platform/x11/XTestKeyInjector.h"
#include "ui/QtDialogs.h"

#include <QGuiApplication>

// Calling deferEngine first means a player made earlier, such as main's deferEngine(false), is
// kept with its loading choice; otherwise the engine starts loading at once.
void Services::completeWithDefaults(QWidget* dialogParent) {
    deferEngine();
    if (!dialogs)
        dialogs = std::make_unique<QtDialogs>(dialogParent);
    if (!shell)
        shell = std::make_unique<DesktopShell>();
    if (!serial)
        serial = std::make_unique<PosixSerialLines>();
    // The portal is used only when neither hotkeys nor keys was put in; if just one was, the other
    // gets its X11 default below.
    if (!hotkeys && !keys && waylandSession()) {
        // The app id is the desktop file's name, which the portal's registry wants first.
        portal = std::make_unique<PortalConnection>(QGuiApplication::desktopFileName());
        // Plain pointers are taken before ownership moves into the base-typed members, so
        // portalShortcuts and portalKeys stay valid for as long as hotkeys and keys own those
        // objects.
        auto portalHotkeys = std::make_unique<PortalHotkeyService>(*portal);
        portalShortcuts = portalHotkeys.get();
        hotkeys = std::move(portalHotkeys);
        auto typing = std::make_unique<PortalKeyInjector>(*portal, PortalKeyInjector::Hooks{});
        portalKeys = typing.get();
        keys = std::move(typing);
    }
    if (!hotkeys)
        hotkeys = std::make_unique<X11HotkeyService>();
    if (!keys)
        keys = std::make_unique<XTestKeyInjector>();
    if (!volumeProgram)
        volumeProgram = std::make_unique<DesktopVolumeProgram>();
    // HORCH_AUDIO set to anything but "null" falls through to the sound theme's bell.
    if (!bell && qgetenv("HORCH_AUDIO") == "null")
        bell = std::make_unique<SilentBell>();
    if (!bell)
        bell = std::make_unique<SoundThemeBell>();
}

// When a player was put in, deferredPlayer stays null, so this returns null.
audio::DeferredPlayer* Services::deferEngine(bool loadAtOnce) {
    if (!player) {
        using Loading = audio::DeferredPlayer::Loading;
        auto deferred = std::make_unique<audio::DeferredPlayer>(
            audio::OutputWish::fromEnvironment(),
            loadAtOnce ? Loading::AtOnce : Loading::WhenAsked);
        deferredPlayer = deferred.get();
        player = std::move(deferred);
    }
    return deferredPlayer;
}

audio::OutputProblem Services::soundOutputProblem() const {
    // With a put-in player, this is the value the caller stored beside it.
    return deferredPlayer ? deferredPlayer->outputProblem() : outputProblem;
}

bool Services::waylandSession() {
    return X11HotkeyService::isWaylandSession();
}
