// The folder choice is made once per attempt, so a folder that became read-only is noticed.
#include "update/UpdateFolder.h"

#include "update/InstalledPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString programFolder(const QString& programFile) {
    return withSeparator(QFileInfo(programFile).absolutePath());
}

QString handOverName(const QString& programFile) {
    return QFileInfo(programFile).completeBaseName() + QStringLiteral(".ini");
}

} // namespace

UpdateFolder::UpdateFolder(const QString& programFile)
    : programName_(QFileInfo(programFile).fileName()) {
    const QString own = programFolder(programFile);
    // A package's folder belongs to the package manager, also where root may write to it.
    if (QFileInfo(own).isWritable() && !belongsToInstalledPackage(programFile)) {
        path_ = own;
    } else {
        path_ = userDataFolder();
        QDir().mkpath(path_);
    }
}

QString UpdateFolder::handOverFile() const {
    return path_ + handOverName(programName_);
}

QString UpdateFolder::userDataFolder() {
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("Quellmark/Horchwerk/");
}
