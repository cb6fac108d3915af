// Judged by the place alone: a package manager installs programs under /usr and nowhere else
// that this program could be started from, and no package database needs asking.
#include "update/InstalledPackage.h"

#include <QDir>
#include <QFileInfo>

bool belongsToInstalledPackage(const QString& programFile) {
    const QFileInfo info(programFile);
    const QString canonical = info.canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    return path.startsWith(QLatin1String("/usr/")) &&
           !path.startsWith(QLatin1String("/usr/local/"));
}
