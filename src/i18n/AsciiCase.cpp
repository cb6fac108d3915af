// One fold in both directions; every other character stays as it is.
#include "i18n/AsciiCase.h"

namespace {

QString fold(const QString& text, char16_t first, char16_t last, int shift) {
    QString folded = text;
    for (QChar& c : folded)
        if (c.unicode() >= first && c.unicode() <= last)
            c = QChar(c.unicode() + shift);
    return folded;
}

} // namespace

QString asciiLower(const QString& text) {
    return fold(text, u'A', u'Z', 'a' - 'A');
}

QString asciiUpper(const QString& text) {
    return fold(text, u'a', u'z', 'A' - 'a');
}
