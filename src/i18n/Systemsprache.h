// The name of the language the program runs in, in the form the text table's choice rule reads.
#pragma once

#include <QLocale>
#include <QString>

// "Deutsch", "Französi" or "Italieni" for those languages, so that each selects its set;
// otherwise the English name of the language cut to seven characters ("English", "Polish").
QString spracheFuerLocale(const QLocale& locale);

// From QLocale::system(), which follows LC_ALL, LC_MESSAGES and LANG.
QString Systemsprache();
