// What the typist is told when the settings could not all be read.
#pragma once

#include <QString>

class Texte;
struct SettingsLoadReport;

QString settingsLoadMessage(const Texte& texte, const SettingsLoadReport& report);
