// Types the second shown in the seconds display, framed as "<<83>>", into the focused program.
#pragma once

#include "platform/KeyInjector.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class PositionReference {
public:
    // The longest display text that is typed; a second never needs more digits.
    static constexpr int kLaengsterText = 10;

    // `secondsText` gives the seconds display's text as it stands.
    PositionReference(std::function<QString()> secondsText, KeyInjector& injector,
                      std::function<void()> beep);

    // Two taps of the key beside the left Shift, a tap of each digit's key, then two taps of that
    // key with Shift, each in its own Shift press and release: 12 events and 2 for each digit.
    // A character that is no digit has no key and is left out; nothing for a text that is too long.
    static std::optional<std::vector<KeyEvent>> Tastenfolge(const QString& text);

    // Beeps, then sends the sequence for the seconds display; a text that is too long gives
    // neither.
    void Taste_Index();

private:
    std::function<QString()> secondsText_;
    KeyInjector& injector_;
    std::function<void()> beep_;
};
