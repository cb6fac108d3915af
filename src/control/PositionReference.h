// Makes the reference of the second shown in the seconds display, in the chosen format, and
// hands it to the word processor's extension or types it into the focused program.
#pragma once

#include "platform/KeyInjector.h"
#include "settings/ReferenceFormat.h"

#include <QString>
#include <functional>
#include <optional>

class PositionReference {
public:
    // The longest display text that is typed; a second never needs more digits.
    static constexpr int kLaengsterText = 10;

    // How references are written: the format and the seconds added to each.
    struct Style {
        reference::Format format = reference::Format::Seconds;
        qint64 offset = 0;
    };

    // `secondsText` gives the seconds display's text as it stands ("000" before any file).
    PositionReference(KeyInjector& injector, std::function<QString()> secondsText,
                      std::function<void()> beep);

    // The style in force at each press; without one, "<<N>>" and no offset.
    void setStyle(std::function<Style()> style) { style_ = std::move(style); }
    // Gives the reference to a word processor that takes it itself; false leaves it to typing.
    void setHandOver(std::function<bool(const QString&)> handOver) {
        handOver_ = std::move(handOver);
    }

    // "<<", the digits of the display text, ">>": a character that is no digit is left out;
    // nothing for a text that is too long.
    static std::optional<QString> Verweis(const QString& secondsText);
    // The same in `style`; "<<N>>" without offset keeps the display's digits as they stand.
    static std::optional<QString> Verweis(const QString& secondsText, Style style);

    // The reference for the display as it stands now.
    std::optional<QString> current() const;

    // Beeps, then inserts or types the reference; a text that is too long gives neither.
    void typeReference();

private:
    KeyInjector& injector_;
    std::function<QString()> secondsText_;
    std::function<void()> beep_;
    std::function<Style()> style_;
    std::function<bool(const QString&)> handOver_;
};
