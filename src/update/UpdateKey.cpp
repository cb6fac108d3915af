// Only the public half lives in the program, and it comes from the build (the CMake option
// HORCH_UPDATE_PUBLIC_KEY): its secret stays with whoever signs the releases.
#include "update/UpdateKey.h"

#include <QRegularExpression>
#include <QSettings>

#ifndef HORCH_UPDATE_PUBLIC_KEY
#define HORCH_UPDATE_PUBLIC_KEY ""
#endif

QByteArray UpdateKey::builtIn() {
    return QByteArray::fromHex(HORCH_UPDATE_PUBLIC_KEY);
}

QByteArray UpdateKey::fromText(const QString& hex) {
    static const QRegularExpression keyPattern(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    const QString trimmed = hex.trimmed();
    if (!keyPattern.match(trimmed).hasMatch())
        return builtIn();
    return QByteArray::fromHex(trimmed.toLatin1());
}

QByteArray UpdateKey::fromSettings(const QSettings& settings) {
    return fromText(settings.value(QLatin1String(kSettingsKey)).toString());
}
