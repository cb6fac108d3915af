// A volume control program that exists only in the test.
#pragma once

#include "platform/VolumeProgram.h"

#include <QStringList>

class FakeVolumeProgram : public VolumeProgram {
public:
    bool open = false;
    bool installed = true;
    QStringList calls; // "close", "start"

    bool isOpen() override { return open; }
    void close() override { calls << QStringLiteral("close"); }
    bool start() override {
        calls << QStringLiteral("start");
        return installed;
    }
};
