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
