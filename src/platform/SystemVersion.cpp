// uname(2) stands in for the version record of the original platform.
#include "SystemVersion.h"

#include <QRegularExpression>
#include <sys/utsname.h>

SystemVersion parseKernelRelease(const QString& release) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)\\.(\\d+)"));
    const auto match = pattern.match(release);
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

SystemVersion Windowsversion_lesen() {
    utsname name{};
    if (::uname(&name) != 0)
        return {};
    return parseKernelRelease(QString::fromLatin1(name.release));
}
