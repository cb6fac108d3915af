// The two writes the worklist makes on a shared folder: a replace and an exclusive create.
#include "worklist/AtomicFile.h"

#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace worklist {

bool writeAtomically(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    // A share that forbids renames over a file would leave nothing instead of the old contents.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool createExclusively(const QString& path, const QByteArray& contents) {
    const QByteArray native = path.toLocal8Bit();
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    while (written < contents.size()) {
        const ssize_t n =
            ::write(fd, contents.constData() + written, size_t(contents.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const bool whole = written == contents.size() && ::fsync(fd) == 0;
    ::close(fd);
    // A half-written claim is still a claim (readers treat it as held by someone unknown), but
    // one we could not finish is not ours to keep.
    if (!whole)
        ::unlink(native.constData());
    return whole;
}

} // namespace worklist
