// A bus name element allows only [A-Za-z0-9_] and must not begin with a digit.
#include "remote/BusNames.h"

namespace remote {

namespace {

QString busElement(const QString& name) {
    QString element;
    for (const QChar c : name.toLower())
        element += (c.isDigit() || (c >= u'a' && c <= u'z')) && c.unicode() < 128 ? c : u'_';
    if (element.isEmpty() || element.front().isDigit())
        element.prepend(u'_');
    return element;
}

} // namespace

BusNames BusNames::forProgram(const QString& lockName) {
    BusNames names{kInterface, QStringLiteral("org.mpris.MediaPlayer2.horchwerk")};
    if (lockName.compare(QStringLiteral("horch"), Qt::CaseInsensitive) == 0)
        return names;
    const QString suffix = QLatin1Char('.') + busElement(lockName);
    names.service += suffix;
    names.mpris += suffix;
    return names;
}

} // namespace remote
