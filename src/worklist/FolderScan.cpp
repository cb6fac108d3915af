// Lists with one directory read per folder, so that a share answers in a few round trips.
#include "worklist/FolderScan.h"

#include "files/PathRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <dirent.h>

namespace worklist {

namespace {

QList<FileSeen> dictationsIn(const QString& folder) {
    QList<FileSeen> result;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : entries) {
        if (!files::isAcceptedAudioExtension(files::ExtractFileExt(info.fileName()).toLower()))
            continue;
        result.append({info.fileName(), info.size(), info.lastModified().toUTC()});
    }
    return result;
}

const QString kClaimSuffix = QStringLiteral(".claim");
const QString kKeptSuffix = QStringLiteral(".state");

} // namespace

FolderSnapshot scanFolder(const QString& folder) {
    FolderSnapshot snapshot;
    snapshot.folder = folder;
    // Opening it asks the file system itself, as this process's file rights stand: a share's
    // own refusal shows where the mode bits would say yes.
    DIR* opened = ::opendir(QFile::encodeName(folder).constData());
    if (!opened) {
        if (errno == EACCES || errno == EPERM)
            snapshot.access = FolderAccess::Denied;
        return snapshot;
    }
    ::closedir(opened);
    snapshot.access = FolderAccess::Readable;
    snapshot.incoming = dictationsIn(folder);
    snapshot.done = dictationsIn(folder + QLatin1Char('/') + QLatin1String(kDoneFolderName));

    ClaimFolder claims(folder);
    const QString hidden = folder + QLatin1Char('/') + QLatin1String(ClaimFolder::kFolderName);
    for (const QString& file : QDir(hidden).entryList(QDir::Files | QDir::Hidden)) {
        if (file.endsWith(kClaimSuffix)) {
            const QString name = file.chopped(kClaimSuffix.size());
            const SeenClaim seen = claims.seen(name);
            if (seen.exists)
                snapshot.claims.insert(name, seen);
        } else if (file.endsWith(kKeptSuffix)) {
            const QString name = file.chopped(kKeptSuffix.size());
            snapshot.kept.insert(name, claims.kept(name));
        }
    }
    return snapshot;
}

} // namespace worklist
