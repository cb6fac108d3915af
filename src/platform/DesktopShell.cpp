// Browser through the desktop's URL handler; deletion through the freedesktop trash.
#include "DesktopShell.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

void DesktopShell::openUrl(const QString& address) {
    QDesktopServices::openUrl(QUrl(address));
}

bool DesktopShell::moveToTrash(const QString& path) {
    return QFile::moveToTrash(path);
}
