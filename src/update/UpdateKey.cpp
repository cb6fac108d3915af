// Only the public half lives in the program, and it comes from the build (the CMake option
// HORCH_UPDATE_PUBLIC_KEY): its secret stays with whoever signs the releases.
#include "update/UpdateKey.h"

#include <QSettings>
#include <algorithm>

#ifndef HORCH_UPDATE_PUBLIC_KEY
#define HORCH_UPDATE_PUBLIC_KEY ""
#endif

QByteArray UpdateKey::builtIn() {
    return QByteArray::fromHex(HORCH_UPDATE_PUBLIC_KEY);
}

QByteArray UpdateKey::fromText(const QString& hex) {
    const QString trimmed = hex.trimmed();
    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    if (trimmed.size() != 64 || !std::all_of(trimmed.begin(), trimmed.end(), isHexDigit))
        return builtIn();
    return QByteArray::fromHex(trimmed.toLatin1());
}

QByteArray UpdateKey::fromSettings(const QSettings& settings) {
    return fromText(settings.value(QLatin1String(kSettingsKey)).toString());
}
