// The modem status lines of a serial device: the seam between the pedal logic and the system.
#pragma once

#include <QString>
#include <QtGlobal>
#include <cerrno>

class SerialLines {
public:
    using Handle = int;
    static constexpr Handle kNoHandle = -1;

    // The status bits with the values the pedal logic was written against.
    static constexpr quint32 MS_CTS_ON = 0x0010;  // clear to send
    static constexpr quint32 MS_DSR_ON = 0x0020;  // data set ready
    static constexpr quint32 MS_RING_ON = 0x0040; // ring indicator
    static constexpr quint32 MS_RLSD_ON = 0x0080; // receive line signal detect

    struct Opened {
        Handle handle = kNoHandle;
        int error = 0; // errno when no handle came back
        bool ok() const { return handle != kNoHandle; }
    };

    struct Status {
        quint32 bits = 0; // MS_... bits; valid only when ok()
        int error = 0;    // errno of a failed read
        bool ok() const { return error == 0; }
    };

    virtual ~SerialLines() = default;

    // Opens a serial device for reading and keeps later openers out; refuses anything that is
    // not a terminal device.
    virtual Opened openExclusive(const QString& path) = 0;
    virtual Status readModemStatus(Handle handle) = 0;
    virtual void close(Handle handle) = 0;
    // Blocks until one of the four status lines changes: 0, or errno. EINTR when a signal woke
    // the caller; EINVAL or ENOTTY where the driver cannot wait, and the lines are to be polled.
    // May run on another thread than the other calls.
    virtual int waitForLineChange(Handle) { return ENOTTY; }
};

// A read that failed with one of these found the device gone (adapter pulled, line hung up):
// the handle is dead and only holds the device node until it is closed.
inline bool meansDeviceGone(int error) {
    return error == EIO || error == ENXIO || error == ENODEV || error == EBADF;
}
