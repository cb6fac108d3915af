// Terminal devices opened without becoming our controlling terminal and without waiting for
// carrier; the port is never configured, read or written, only its modem lines are looked at.
#include "PosixSerialLines.h"

#include <QFile>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

quint32 modemStatusFromTiocm(int tiocm) {
    quint32 bits = 0;
    if (tiocm & TIOCM_CTS)
        bits |= SerialLines::MS_CTS_ON;
    if (tiocm & TIOCM_DSR)
        bits |= SerialLines::MS_DSR_ON;
    if (tiocm & TIOCM_RNG)
        bits |= SerialLines::MS_RING_ON;
    if (tiocm & TIOCM_CAR)
        bits |= SerialLines::MS_RLSD_ON;
    return bits;
}

SerialLines::Opened PosixSerialLines::openExclusive(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {kNoHandle, errno};
    // TIOCEXCL is also the test for a terminal: a file, /dev/null or a directory answers ENOTTY.
    if (::ioctl(fd, TIOCEXCL) != 0) {
        const int error = errno;
        ::close(fd);
        return {kNoHandle, error};
    }
    return {fd, 0};
}

SerialLines::Status PosixSerialLines::readModemStatus(Handle handle) {
    int tiocm = 0;
    if (::ioctl(handle, TIOCMGET, &tiocm) != 0)
        return {0, errno};
    return {modemStatusFromTiocm(tiocm), 0};
}

void PosixSerialLines::close(Handle handle) {
    // Fails on a hung-up line, which is closed all the same.
    ::ioctl(handle, TIOCNXCL);
    ::close(handle);
}

// A 16550 UART counts only the falling edge of the ring indicator, so on a built-in port a press
// of the rewind pedal alone does not end the wait; the tick's read still sees it.
int PosixSerialLines::waitForLineChange(Handle handle) {
    if (::ioctl(handle, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR | TIOCM_RNG | TIOCM_CAR) != 0)
        return errno;
    return 0;
}
