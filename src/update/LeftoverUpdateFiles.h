// Removal of the files that an earlier update may have left behind.
#pragma once

#include <QStringList>

// Deletes "update.ini", "updater.exe" and "horch.ini" from each folder, unread; a file that cannot
// be deleted stays, and a missing folder is no fault.
void removeLeftoverUpdateFiles(const QStringList& folders);
