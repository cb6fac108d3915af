// Typed reading of stored settings values.
#include "settings/SettingsReader.h"

#include <QSettings>

SettingsReader::SettingsReader(const QSettings& settings) : settings_(settings) {}

std::optional<int> SettingsReader::integer(const QString& name) {
    if (!settings_.contains(name))
        return std::nullopt;
    const QVariant value = settings_.value(name);
    if (value.typeId() == QMetaType::Int)
        return value.toInt();
    // QString::toInt refuses what does not fit 32 bits; QVariant::toInt would cut it silently.
    bool ok = false;
    // Any type other than text, such as a list from unquoted commas, leaves ok false. So do "abc"
    // and a text too large for 32 bits, and all of these are named as unusable.
    const int number = value.typeId() == QMetaType::QString ? value.toString().toInt(&ok) : 0;
    if (ok)
        return number;
    unusable_ << name;
    return std::nullopt;
}

std::optional<int> SettingsReader::integerAtLeast(const QString& name, int minimum) {
    const std::optional<int> number = integer(name);
    // An empty result from integer() passes through unchanged, so a name is never recorded twice;
    // only a present number below the minimum is added here.
    if (!number || *number >= minimum)
        return number;
    unusable_ << name;
    return std::nullopt;
}

std::optional<int> SettingsReader::integerIn(const QString& name, int minimum, int maximum) {
    const std::optional<int> number = integerAtLeast(name, minimum);
    if (!number || *number <= maximum)
        return number;
    unusable_ << name;
    return std::nullopt;
}

std::optional<bool> SettingsReader::flag(const QString& name) {
    const std::optional<int> number = integer(name);
    if (!number)
        return std::nullopt;
    // Any non-zero number is true, "-1" too; a text such as "true" is not a number and is
    // unusable.
    return *number != 0;
}

std::optional<QString> SettingsReader::text(const QString& name) {
    if (!settings_.contains(name))
        return std::nullopt;
    const QVariant value = settings_.value(name);
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    unusable_ << name;
    return std::nullopt;
}

std::optional<int> SettingsReader::oneOf(const QString& name, const QStringList& words) {
    const std::optional<QString> value = text(name);
    if (!value)
        return std::nullopt;
    // Exact, case-sensitive match; the index follows the order of `words`, so "left" among both,
    // left, right gives 1.
    const int index = int(words.indexOf(*value));
    if (index >= 0)
        return index;
    unusable_ << name;
    return std::nullopt;
}
