// What the typist is told when the settings could not all be read or could not be saved.
#pragma once

#include <QString>

struct SettingsLoadReport;

QString settingsLoadMessage(const QString& sprache, const SettingsLoadReport& report);
QString settingsSaveMessage(const QString& sprache);
