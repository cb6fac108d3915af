// The modem status lines of a Linux terminal device, through open(2) and the TIOCM ioctls.
#pragma once

#include "SerialLines.h"

// Maps the kernel's TIOCM_... line bits to the SerialLines::MS_... bits; other lines are dropped.
quint32 modemStatusFromTiocm(int tiocm);

class PosixSerialLines : public SerialLines {
public:
    Opened openExclusive(const QString& path) override;
    Status readModemStatus(Handle handle) override;
    void close(Handle handle) override;
    int waitForLineChange(Handle handle) override;
};
