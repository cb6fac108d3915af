// Whether the running program came with a package of the system: then its package manager
// updates it, and the update check only tells that a newer version exists.
#pragma once

#include <QString>

// True for a program file under /usr, except under /usr/local, which is the administrator's own
// (as "make install" puts it there). Links are followed to the file itself.
bool belongsToInstalledPackage(const QString& programFile);
