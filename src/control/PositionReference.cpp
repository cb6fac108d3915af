// The events name keys, not characters: "<" and ">" come out as such with a German layout.
#include "PositionReference.h"

namespace {

void tap(std::vector<KeyEvent>& events, PhysicalKey key) {
    events.push_back({key, true});
    events.push_back({key, false});
}

std::optional<PhysicalKey> digitKey(QChar c) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return std::nullopt;
    if (c == QLatin1Char('0'))
        return PhysicalKey::Digit0;
    return PhysicalKey(int(PhysicalKey::Digit1) + (c.unicode() - '1'));
}

} // namespace

PositionReference::PositionReference(std::function<QString()> secondsText, KeyInjector& injector,
                                     std::function<void()> beep)
    : secondsText_(std::move(secondsText)), injector_(injector), beep_(std::move(beep)) {}

std::optional<std::vector<KeyEvent>> PositionReference::Tastenfolge(const QString& text) {
    if (text.size() > kLaengsterText)
        return std::nullopt;
    std::vector<KeyEvent> events;
    tap(events, PhysicalKey::LessGreater);
    tap(events, PhysicalKey::LessGreater);
    for (const QChar c : text)
        if (const auto key = digitKey(c))
            tap(events, *key);
    for (int i = 0; i < 2; ++i) {
        events.push_back({PhysicalKey::LeftShift, true});
        tap(events, PhysicalKey::LessGreater);
        events.push_back({PhysicalKey::LeftShift, false});
    }
    return events;
}

void PositionReference::Taste_Index() {
    const auto events = Tastenfolge(secondsText_());
    if (!events)
        return;
    if (beep_)
        beep_();
    injector_.send(*events);
}
