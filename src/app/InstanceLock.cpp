// An flock on a file in the runtime folder: no stale lock survives a crash.
#include "InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString InstanceLock::nameForProgram(const QString& programPath) {
    const QString file = QFileInfo(programPath).fileName();
    const QString stem =
        file.left(file.indexOf(QLatin1Char('.')) < 0 ? file.size() : file.indexOf('.'));
    return stem.left(1) + stem.mid(1).toLower();
}

InstanceLock::Result InstanceLock::acquire(const QString& name, const QString& folder) {
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + name + ".lock");
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return Result::Unavailable;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return Result::Acquired;
    const bool held = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
    return held ? Result::HeldByAnother : Result::Unavailable;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}
