// Words are English and lower case, as command-line options are; values are on and off.
#include "settings/ClarityText.h"

#include <QStringList>

namespace clarity {
namespace {

// Exact, case-sensitive match: "On" gives nothing, and parse trims the value before it gets here.
std::optional<bool> onOff(const QString& value) {
    if (value == QLatin1String("on"))
        return true;
    if (value == QLatin1String("off"))
        return false;
    return std::nullopt;
}

QString word(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

} // namespace

// Both breaks out of the switch to the shared return, so an enum value outside the three also
// reads as "both".
QString channelWord(audio::ClarityChannel channel) {
    switch (channel) {
    case audio::ClarityChannel::Left:
        return QStringLiteral("left");
    case audio::ClarityChannel::Right:
        return QStringLiteral("right");
    case audio::ClarityChannel::Both:
        break;
    }
    return QStringLiteral("both");
}

// Compares against channelWord's output, so both directions share one spelling; "Left" or an empty
// word gives nothing.
std::optional<audio::ClarityChannel> channelFromWord(const QString& word) {
    for (auto channel :
         {audio::ClarityChannel::Both, audio::ClarityChannel::Left, audio::ClarityChannel::Right})
        if (channelWord(channel) == word)
            return channel;
    return std::nullopt;
}

audio::ClaritySettings allOn(audio::ClaritySettings base) {
    base.speechLevel = base.noise = base.lowCut = true;
    return base;
}

std::optional<audio::ClaritySettings> parse(const QString& text, audio::ClaritySettings base,
                                            QString* error) {
    // `error` may be null; the reason is then dropped and only the empty result tells of the
    // failure.
    auto fail = [error](const QString& reason) -> std::optional<audio::ClaritySettings> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // Checked here because splitting blank text gives one empty item, which would otherwise fail
    // as an unknown filter named "".
    if (text.trimmed().isEmpty())
        return fail(QStringLiteral("no clarity filter named; use for example "
                                   "speech-level=on,noise=on,low-cut=on,channel=left"));
    audio::ClaritySettings settings = base;
    // Items apply left to right and later ones win: "all=off,noise=on" leaves only noise on. A
    // trailing comma gives an empty item that fails as an unknown filter.
    for (const QString& item : text.split(QLatin1Char(','))) {
        // Everything before the first '=' is the name and everything after it the value: "noise"
        // alone has an empty value and fails in onOff, and "noise=on=x" has the value "on=x".
        const QString name = item.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = item.section(QLatin1Char('='), 1).trimmed();
        if (name == QLatin1String("channel")) {
            const auto channel = channelFromWord(value);
            if (!channel)
                return fail(
                    QStringLiteral("channel takes both, left or right, not \"%1\"").arg(value));
            settings.channel = *channel;
            continue;
        }
        // Points at the switch the name stands for, so one onOff check serves all three; null
        // means "all" or an unknown name.
        bool* part = name == QLatin1String("speech-level") ? &settings.speechLevel
                     : name == QLatin1String("noise")      ? &settings.noise
                     : name == QLatin1String("low-cut")    ? &settings.lowCut
                                                           : nullptr;
        if (!part && name != QLatin1String("all"))
            return fail(QStringLiteral("unknown clarity filter \"%1\"; the filters are "
                                       "speech-level, noise, low-cut, channel and all")
                            .arg(name));
        const auto on = onOff(value);
        if (!on)
            return fail(QStringLiteral("%1 takes on or off, not \"%2\"").arg(name, value));
        // For "all", off returns default settings, so the channel goes back to its default too,
        // while on keeps the chosen channel.
        if (part)
            *part = *on;
        else
            settings = *on ? allOn(settings) : audio::ClaritySettings{};
    }
    return settings;
}

QString format(audio::ClaritySettings settings) {
    return QStringLiteral("speech-level=%1,noise=%2,low-cut=%3,channel=%4")
        .arg(word(settings.speechLevel), word(settings.noise), word(settings.lowCut),
             channelWord(settings.channel));
}

} // namespace clarity
