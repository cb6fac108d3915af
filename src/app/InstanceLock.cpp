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

QString InstanceLock::lockPath(const QString& name, const QString& folder) {
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + name + ".lock";
}

InstanceLock::Result InstanceLock::acquire(const QString& name, const QString& folder) {
    const QByteArray path = QFile::encodeName(lockPath(name, folder));
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return Result::Unavailable;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        // A second start compares this with the owner of the bus name.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        // Should the write fail, the lock holds all the same and the holder stays unknown.
        if (::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] const auto written = ::pwrite(fd_, pid.constData(), pid.size(), 0);
        }
        return Result::Acquired;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
    return held ? Result::HeldByAnother : Result::Unavailable;
}

qint64 InstanceLock::holder(const QString& name, const QString& folder) {
    QFile file(lockPath(name, folder));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine(32).trimmed().toLongLong();
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}
