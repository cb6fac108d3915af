// Binds the command keys named in the run state and turns their presses into the commands.
#pragma once

#include "platform/HotkeyService.h"

#include <QMetaObject>
#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <vector>

struct Zustand;

class Hotkeys {
public:
    static constexpr int kRueck = 175;
    static constexpr int kPlay = 176;
    static constexpr int kStop = 177;
    static constexpr int kIndex = 178;
    // The worklist's commands; bound only while a key is set for them.
    static constexpr int kNext = 179;
    static constexpr int kDone = 180;
    static constexpr int kHandBack = 181;
    static constexpr int kAll[] = {kRueck, kPlay, kStop, kIndex, kNext, kDone, kHandBack};

    // Presses that the service delivers go to Hotkey_Nachricht; its answers to keyInUse.
    Hotkeys(Zustand& zustand, HotkeyService& service);
    ~Hotkeys();
    Hotkeys(const Hotkeys&) = delete;
    Hotkeys& operator=(const Hotkeys&) = delete;

    // The commands (the four keys and the worklist's three); one left empty does nothing.
    std::function<void()> Taste_Rueck;
    std::function<void()> Taste_Play;
    std::function<void()> Taste_Stop;
    std::function<void()> Taste_Index;
    std::function<void()> Taste_Naechstes;
    std::function<void()> Taste_Erledigt;
    std::function<void()> Taste_Zurueckgeben;
    // Called whenever the service has said which keys the commands got.
    std::function<void()> Belegung_gemeldet;
    // Called with the commands whose keys another program holds, once for the first binding
    // and once for each binding of other keys; not when the same keys are bound again.
    std::function<void(const std::vector<int>& identifiers)> Tasten_besetzt;
    // What a command does, in the user's language, for desktops that list the keys.
    std::function<QString(int identifier)> Beschreibung;

    // "F2" to "F12", compared exactly; "---", "f5" or anything else names no key.
    static bool isKeyName(const QString& name);

    // Binds HotKeyRueck, HotKeyPlay, HotKeyStop and HotKeyIndex in one request, in this order,
    // and after them the worklist's keys that name a key (an unset one asks the desktop for
    // nothing, not even a shortcut without a key); each command answers afterwards to the key it
    // got and to no other.
    void Hotkey_initialisieren();
    void Hotkey_Nachricht(int identifier);

    // What to show for the command: the name stored in the run state, as soon as it changes;
    // while it is the name last bound, the trigger the service reported for it, if any (X11
    // reports the name itself; a desktop that asks the user may have chosen another key).
    QString keyInUse(int identifier) const;
    // True while the key the service reported for the command is not the one stored for it.
    bool desktopChoseOtherKey(int identifier) const;
    // True while the command's stored key is the one last bound and another program holds it.
    bool heldElsewhere(int identifier) const;
    // True from a binding of the command's stored key until the service answers it: a desktop
    // that asks the user first may keep the key from the command for as long as it asks.
    bool awaitingAnswer(int identifier) const;
    // True while the command's stored key is the one last bound, the answer has come and it
    // gave the command no key (and no other program holds it: heldElsewhere says that). Where
    // the service binds no keys at all, the desktop's own shortcuts count, once they are known.
    bool givenNoKey(int identifier) const;
    // The keys that the desktop's own shortcuts give the commands, on a desktop that gives
    // programs no system-wide keys.
    void setDesktopShortcuts(const HotkeyService::Triggers& shortcuts);

    // The key name stored in the run state for the command; none for an unknown identifier.
    const QString* storedName(int identifier) const;

private:
    bool storedIsRequested(int identifier) const;
    void answered(const HotkeyService::Triggers& triggers);

    Zustand& zustand_;
    HotkeyService& service_;
    HotkeyService::Triggers triggers_;
    std::map<int, QString> requested_; // the stored names at the last binding
    std::map<int, QString> announced_; // the names of the last binding that was told about
    bool announce_ = false;            // the answer to come is to be told about
    std::set<int> heldElsewhere_;
    bool answeredSinceBinding_ = false;
    std::optional<HotkeyService::Triggers> desktopShortcuts_;
    QMetaObject::Connection delivery_;
    QMetaObject::Connection answers_;
};
