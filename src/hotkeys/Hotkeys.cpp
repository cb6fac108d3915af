// Key names are compared exactly: "F2" to "F12" bind a key; "---", "f5" or anything else none.
#include "Hotkeys.h"

#include "platform/HotkeyService.h"
#include "state/Zustand.h"

#include <X11/keysym.h>
#include <optional>

namespace {

std::optional<quint32> functionKeysym(const QString& name) {
    for (int n = 2; n <= 12; ++n)
        if (name == QLatin1Char('F') + QString::number(n))
            return quint32(XK_F1 + (n - 1));
    return std::nullopt;
}

void call(const std::function<void()>& command) {
    if (command)
        command();
}

} // namespace

Hotkeys::Hotkeys(Zustand& zustand, HotkeyService& service) : zustand_(zustand), service_(service) {
    delivery_ = QObject::connect(&service, &HotkeyService::pressed,
                                 [this](int identifier) { Hotkey_Nachricht(identifier); });
}

Hotkeys::~Hotkeys() {
    QObject::disconnect(delivery_);
}

void Hotkeys::Hotkey_initialisieren() {
    const std::pair<int, const QString&> bindings[] = {{kRueck, zustand_.HotKeyRueck},
                                                       {kPlay, zustand_.HotKeyPlay},
                                                       {kStop, zustand_.HotKeyStop},
                                                       {kIndex, zustand_.HotKeyIndex}};
    // All earlier keys go first: a key moved from one command to another is still bound to the
    // first while the second asks for it.
    for (const auto& [identifier, name] : bindings)
        service_.withdraw(identifier);
    // A key that another program holds is simply not received; the others are bound all the same.
    for (const auto& [identifier, name] : bindings)
        if (const auto keysym = functionKeysym(name))
            service_.registerKey(identifier, *keysym);
}

void Hotkeys::Hotkey_Nachricht(int identifier) {
    switch (identifier) {
    case kRueck:
        call(Taste_Rueck);
        break;
    case kPlay:
        call(Taste_Play);
        break;
    case kStop:
        call(Taste_Stop);
        break;
    case kIndex:
        call(Taste_Index);
        break;
    default:
        break;
    }
}
