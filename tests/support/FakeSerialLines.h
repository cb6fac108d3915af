// Serial devices that exist only in the test, for the pedal logic.
#pragma once

#include "platform/serial/SerialLines.h"

#include <QList>
#include <QMap>
#include <QStringList>

// Serial devices by path, each opened exclusively as the kernel would; remembers every attempt.
class FakeSerialLines : public SerialLines {
public:
    struct Device {
        quint32 bits = 0;
        int readError = 0; // errno of every status read; 0 reads bits
    };
    QMap<QString, Device> devices;
    QMap<Handle, QString> openHandles;
    QStringList attempts; // every path asked for, in order
    int strayCloses = 0;  // closes of a handle that was not open
    int statusReads = 0;  // reads of an open handle's lines

    Opened openExclusive(const QString& path) override {
        attempts << path;
        if (!devices.contains(path))
            return {kNoHandle, ENOENT};
        if (openHandles.values().contains(path))
            return {kNoHandle, EBUSY};
        const Handle handle = nextHandle_++;
        openHandles.insert(handle, path);
        return {handle, 0};
    }
    Status readModemStatus(Handle handle) override {
        if (!openHandles.contains(handle))
            return {0, EBADF};
        ++statusReads;
        const Device& device = devices[openHandles[handle]];
        return {device.readError ? 0 : device.bits, device.readError};
    }
    void close(Handle handle) override {
        if (openHandles.remove(handle) == 0)
            ++strayCloses;
    }

private:
    Handle nextHandle_ = 3;
};
