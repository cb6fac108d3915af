// Binds the four command keys named in the run state and turns their presses into the commands.
#pragma once

#include <QMetaObject>
#include <functional>

struct Zustand;
class HotkeyService;

class Hotkeys {
public:
    static constexpr int kRueck = 175;
    static constexpr int kPlay = 176;
    static constexpr int kStop = 177;
    static constexpr int kIndex = 178;

    // Presses that the service delivers go to Hotkey_Nachricht.
    Hotkeys(Zustand& zustand, HotkeyService& service);
    ~Hotkeys();
    Hotkeys(const Hotkeys&) = delete;
    Hotkeys& operator=(const Hotkeys&) = delete;

    // The four commands; one left empty does nothing.
    std::function<void()> Taste_Rueck;
    std::function<void()> Taste_Play;
    std::function<void()> Taste_Stop;
    std::function<void()> Taste_Index;

    // Binds HotKeyRueck, HotKeyPlay, HotKeyStop and HotKeyIndex; each command answers afterwards
    // to the key it names and to no other.
    void Hotkey_initialisieren();
    void Hotkey_Nachricht(int identifier);

private:
    Zustand& zustand_;
    HotkeyService& service_;
    QMetaObject::Connection delivery_;
};
