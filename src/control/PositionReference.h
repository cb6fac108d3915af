// Types the second shown in the seconds display, framed as "<<83>>", into the focused program.
#pragma once

#include "platform/KeyInjector.h"

#include <QString>
#include <functional>
#include <optional>

class PositionReference {
public:
    // The longest display text that is typed; a second never needs more digits.
    static constexpr int kLaengsterText = 10;

    // `secondsText` gives the seconds display's text as it stands ("000" before any file).
    PositionReference(KeyInjector& injector, std::function<QString()> secondsText,
                      std::function<void()> beep);

    // "<<", the digits of the display text, ">>": a character that is no digit is left out;
    // nothing for a text that is too long.
    static std::optional<QString> Verweis(const QString& secondsText);

    // Beeps, then types the reference; a text that is too long gives neither.
    void Taste_Index();

private:
    KeyInjector& injector_;
    std::function<QString()> secondsText_;
    std::function<void()> beep_;
};
