// Maps the locale's language to a language name; only three languages have sets of their own.
#include "i18n/Systemsprache.h"

namespace {

// Other names are kept to seven characters, so none can equal an eight-letter set name.
constexpr int kNameLength = 7;

} // namespace

QString spracheFuerLocale(const QLocale& locale) {
    switch (locale.language()) {
    case QLocale::German:
        return QStringLiteral("Deutsch");
    case QLocale::French:
        return QStringLiteral("Französi");
    case QLocale::Italian:
        return QStringLiteral("Italieni");
    default:
        return QLocale::languageToString(locale.language()).left(kNameLength);
    }
}

QString Systemsprache() {
    return spracheFuerLocale(QLocale::system());
}

const QStringList& sprachwahlen() {
    static const QStringList choices = {QStringLiteral("auto"), QStringLiteral("de"),
                                        QStringLiteral("en"), QStringLiteral("fr"),
                                        QStringLiteral("it")};
    return choices;
}

QString spracheFuerWahl(const QString& wahl) {
    if (wahl == QLatin1String("de"))
        return QStringLiteral("Deutsch");
    if (wahl == QLatin1String("en"))
        return QStringLiteral("English");
    if (wahl == QLatin1String("fr"))
        return QStringLiteral("Französi");
    if (wahl == QLatin1String("it"))
        return QStringLiteral("Italieni");
    return Systemsprache();
}
