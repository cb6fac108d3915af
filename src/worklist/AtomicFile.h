// Writes a small file so that readers see the old contents or the new, never a part.
#pragma once

#include <QByteArray>
#include <QString>

namespace worklist {

// Writes beside the target and renames over it; false when the folder cannot be written (the
// target then stays as it was).
bool writeAtomically(const QString& path, const QByteArray& contents);

// Creates `path` only when no file of that name exists, holding `contents`; false when one
// exists or the folder cannot be written. The exclusive create is what SMB and NFS honour across
// machines; the contents are written before anyone is told the file is ours.
bool createExclusively(const QString& path, const QByteArray& contents);

} // namespace worklist
