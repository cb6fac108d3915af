// The reference is text; the injector decides which keys give it on the desktop at hand.
#include "PositionReference.h"

PositionReference::PositionReference(KeyInjector& injector, std::function<QString()> secondsText,
                                     std::function<void()> beep)
    : injector_(injector), secondsText_(std::move(secondsText)), beep_(std::move(beep)) {}

std::optional<QString> PositionReference::Verweis(const QString& secondsText) {
    if (secondsText.size() > kLaengsterText)
        return std::nullopt;
    QString reference = QStringLiteral("<<");
    for (const QChar c : secondsText)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            reference += c;
    return reference + QStringLiteral(">>");
}

void PositionReference::Taste_Index() {
    const auto reference = Verweis(secondsText_ ? secondsText_() : QString());
    if (!reference)
        return;
    if (beep_)
        beep_();
    injector_.type(*reference);
}
