// The foot-pedal unit on a serial port: finding it on COM1 to COM8, opening and closing its port,
// and reading the two pedals into the run state.
#pragma once

#include "platform/serial/SerialLines.h"

#include <QString>

struct Zustand;
class PortNames;

class PedalDevice {
public:
    PedalDevice(Zustand& zustand, SerialLines& lines, const PortNames& names);
    // Releases a port still open; the run state is left alone, it may be gone already.
    ~PedalDevice();
    PedalDevice(const PedalDevice&) = delete;
    PedalDevice& operator=(const PedalDevice&) = delete;

    // Opens a port by name and sets portoffen; pedalport stays as it is.
    bool portopen(const QString& name);
    // Any state; portoffen is false afterwards.
    void portclose();
    // Tries COM1 to COM8 for the unit at rest; sets pedalgefunden and, while it is empty,
    // pedalport. Every port is closed afterwards.
    void pvt();
    // Reads the pedals into rewind and play; false, with both kept, when the lines cannot be read.
    bool portabfrage();
    bool DTR_setzen(bool state);

private:
    bool showsUnitAtRest();
    void releaseHandle();

    Zustand& zustand_;
    SerialLines& lines_;
    const PortNames& names_;
    SerialLines::Handle handle_ = SerialLines::kNoHandle;
};
