// The name of the language the program runs in, in the form the text table's choice rule reads.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// "Deutsch", "Französi" or "Italieni" for those languages, so that each selects its set;
// otherwise the English name of the language cut to seven characters ("English", "Polish").
QString spracheFuerLocale(const QLocale& locale);

// From QLocale::system(), which follows LC_ALL, LC_MESSAGES and LANG.
QString Systemsprache();

// The choices the settings offer, stored as they stand: "auto" (the system's language) first.
const QStringList& sprachwahlen();
// The language name for a choice; "auto" and anything unknown follow the system.
QString spracheFuerWahl(const QString& wahl);
