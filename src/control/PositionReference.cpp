// The reference is text; the injector decides which keys give it on the desktop at hand.
#include "PositionReference.h"

PositionReference::PositionReference(KeyInjector& injector, std::function<QString()> secondsText,
                                     std::function<void()> beep)
    : injector_(injector), secondsText_(std::move(secondsText)), beep_(std::move(beep)) {}

std::optional<QString> PositionReference::Verweis(const QString& secondsText) {
    return Verweis(secondsText, Style{});
}

std::optional<QString> PositionReference::Verweis(const QString& secondsText, Style style) {
    // Length is checked on the raw text, before non-digits are dropped.
    if (secondsText.size() > kLaengsterText)
        return std::nullopt;
    QString digits;
    for (const QChar c : secondsText)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    // The plain style keeps the digits as written, so "000" gives "<<000>>". Other styles parse
    // them and add the offset, so "012" with offset 5 passes 17 to reference::text.
    if (style.format == reference::Format::Seconds && style.offset == 0)
        return QStringLiteral("<<") + digits + QStringLiteral(">>");
    return reference::text(style.format, digits.toLongLong() + style.offset);
}

std::optional<QString> PositionReference::current() const {
    // An empty secondsText_ or style_ falls back to an empty text or the default style.
    return Verweis(secondsText_ ? secondsText_() : QString(), style_ ? style_() : Style{});
}

void PositionReference::typeReference() {
    const auto reference = current();
    if (!reference)
        return;
    if (beep_)
        beep_();
    // The beep has already sounded either way. A hand-over that returns true ends here; false, or
    // none set, falls through to typing.
    if (handOver_ && handOver_(*reference))
        return;
    injector_.type(*reference);
}
