// The foot-pedal unit on a serial port: finding it on COM1 to COM8, opening and closing its port,
// and reading the two pedals into the run state.
#pragma once

#include "pedal/HidPedalModels.h"
#include "platform/serial/SerialLineWatcher.h"
#include "platform/serial/SerialLines.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct Zustand;
class PortNames;

class PedalDevice {
public:
    PedalDevice(Zustand& zustand, SerialLines& lines, const PortNames& names);
    // Releases a port still open; the run state is left alone, it may be gone already.
    ~PedalDevice();
    PedalDevice(const PedalDevice&) = delete;
    PedalDevice& operator=(const PedalDevice&) = delete;

    // Runs on the main thread soon after a line of the open port changed, before the next tick.
    std::function<void()> linesChanged;

    // Opens a port by name, sets portoffen and watches its lines; pedalport stays as it is.
    bool portopen(const QString& name);
    // Any state; portoffen is false afterwards.
    void portclose();
    // Tries COM1 to COM8 for the unit at rest; sets pedalgefunden and, while it is empty,
    // pedalport. Every port is closed afterwards.
    void pvt();
    // Which pedals the lines show held; none when they cannot be read.
    std::optional<HeldPedals> portabfrage();
    // How the open port's lines are watched; nothing while no port is open.
    std::optional<SerialLineWatcher::Way> watching() const;

private:
    bool openPort(const QString& name);
    bool showsUnitAtRest();
    void releaseHandle();

    Zustand& zustand_;
    SerialLines& lines_;
    const PortNames& names_;
    SerialLines::Handle handle_ = SerialLines::kNoHandle;
    std::unique_ptr<SerialLineWatcher> watcher_; // only on a port opened by portopen
};
