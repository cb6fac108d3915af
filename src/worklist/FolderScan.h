// One look at an incoming folder: its dictations, the done ones, and the claims beside them.
#pragma once

#include "worklist/ClaimFolder.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace worklist {

struct FileSeen {
    QString name;
    qint64 size = 0;
    QDateTime modified;
};

enum class FolderAccess { Readable, Missing, Denied };

struct FolderSnapshot {
    QString folder;
    FolderAccess access = FolderAccess::Missing;
    QList<FileSeen> incoming;         // admitted dictations directly in the folder
    QList<FileSeen> done;             // those moved into the done folder
    QHash<QString, SeenClaim> claims; // by dictation name; only the ones that exist
    QHash<QString, KeptState> kept;
};

// The name of the subfolder that done dictations move into.
inline constexpr char kDoneFolderName[] = "Erledigt";

// Reads the folder without following into subfolders; hidden files (a copier's temporary file,
// the claims) are not dictations. May block on a dead share: call it off the window's thread.
FolderSnapshot scanFolder(const QString& folder);

} // namespace worklist
