// Removal of the files that an earlier update may have left behind.
#include "update/LeftoverUpdateFiles.h"

#include <QDir>
#include <QFile>

void removeLeftoverUpdateFiles(const QStringList& folders) {
    static const QStringList names = {QStringLiteral("update.ini"), QStringLiteral("updater.exe"),
                                      QStringLiteral("horch.ini")};
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : names)
            QFile::remove(dir.filePath(name));
    }
}
