// Only the public half lives here; the secret key never leaves the release machine.
#include "update/UpdateKey.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

constexpr char kBuiltInKey[] = "b143bc71b4487ec3fcc327e90af4d39a13ce0866b77457ff39730a2f829b80c9";

} // namespace

QByteArray UpdateKey::builtIn() {
    return QByteArray::fromHex(kBuiltInKey);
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
