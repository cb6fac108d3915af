// The public key that every update descriptor must be signed with.
#pragma once

#include <QByteArray>
#include <QString>

class QSettings;

namespace UpdateKey {

// Where the settings may name another key, as 64 hex digits.
inline constexpr char kSettingsKey[] = "Update/Schluessel";

// The key of our own update server (32 bytes) as the build names it; empty when it names none.
QByteArray builtIn();
// 64 hex digits give their 32 bytes; anything else gives the built-in key, so a mistyped
// setting can never switch the check off (without a built-in key, nothing is installed).
QByteArray fromText(const QString& hex);
QByteArray fromSettings(const QSettings& settings);

} // namespace UpdateKey
