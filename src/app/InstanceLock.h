// Keeps the program to one instance per program-file name and user session.
#pragma once

#include <QString>
#include <QtGlobal>

class InstanceLock {
public:
    enum class Result { Acquired, HeldByAnother, Unavailable };

    // The lock's name: the program file's name without folder, cut before the first dot, with
    // every character after the first in lower case ("HORCH.EXE" gives "Horch").
    static QString nameForProgram(const QString& programPath);

    // Takes the lock in `folder` ($XDG_RUNTIME_DIR when empty) and writes this process's id into
    // the lock file. The kernel releases it when the process ends, however it ends.
    Result acquire(const QString& name, const QString& folder = QString());
    // The process id written by the holder of the lock; 0 while none is written or readable.
    static qint64 holder(const QString& name, const QString& folder = QString());
    ~InstanceLock();

private:
    static QString lockPath(const QString& name, const QString& folder);

    int fd_ = -1;
};
