// Replaces the settings file as a whole, so that it is either the old file or the new one.
#pragma once

#include <QList>
#include <QString>

struct SettingsValue {
    QString name; // a "/" puts the value into a section
    QString text;
};

// The new file holds every value of the old one (hand-made entries too, unparsable lines aside)
// with `values` written over them in their order. False when it could not be written whole, or
// when the old file exists but cannot be read; the old file then stays as it was.
bool replaceSettingsFile(const QString& path, const QList<SettingsValue>& values);
