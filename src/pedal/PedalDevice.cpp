// The unit speaks only through its modem lines: clear to send marks it, data set ready together
// with receive line signal is the play pedal, ring indicator the rewind pedal.
#include "PedalDevice.h"

#include "platform/serial/PortNames.h"
#include "state/Zustand.h"

namespace {

constexpr int kPortCount = 8;
constexpr quint32 kPlayLines = SerialLines::MS_DSR_ON | SerialLines::MS_RLSD_ON;
constexpr quint32 kPedalLines = kPlayLines | SerialLines::MS_RING_ON;

} // namespace

PedalDevice::PedalDevice(Zustand& zustand, SerialLines& lines, const PortNames& names)
    : zustand_(zustand), lines_(lines), names_(names) {}

PedalDevice::~PedalDevice() {
    releaseHandle();
}

bool PedalDevice::portopen(const QString& name) {
    if (!openPort(name))
        return false;
    watcher_ = std::make_unique<SerialLineWatcher>(lines_, handle_, [this] {
        if (linesChanged)
            linesChanged();
    });
    return true;
}

// The search opens ports only for a look at their lines, so they are not watched.
bool PedalDevice::openPort(const QString& name) {
    const QString path = names_.devicePath(name);
    if (path.isEmpty())
        return false;
    const SerialLines::Opened opened = lines_.openExclusive(path);
    if (!opened.ok())
        return false;
    // A caller that did not close first would otherwise keep the old port locked until exit.
    releaseHandle();
    handle_ = opened.handle;
    zustand_.portoffen = true;
    // DTR is not touched: Linux raises DTR and RTS itself as it opens a serial port, and the
    // raising by hand was for one old Windows version; a kernel's major version says nothing here.
    return true;
}

void PedalDevice::portclose() {
    releaseHandle();
    zustand_.portoffen = false;
}

void PedalDevice::pvt() {
    for (int n = 1; n <= kPortCount; ++n) {
        const QString name = QStringLiteral("COM%1").arg(n);
        if (openPort(name) && showsUnitAtRest()) {
            zustand_.pedalgefunden = true;
            if (zustand_.pedalport.isEmpty())
                zustand_.pedalport = name;
        }
        portclose();
    }
}

std::optional<HeldPedals> PedalDevice::portabfrage() {
    if (!zustand_.portoffen || handle_ == SerialLines::kNoHandle)
        return std::nullopt;
    const SerialLines::Status status = lines_.readModemStatus(handle_);
    if (!status.ok()) {
        // Closing the dead handle frees the device node, so a later search can open the device
        // again when it comes back.
        if (meansDeviceGone(status.error))
            portclose();
        return std::nullopt;
    }
    zustand_.modemstatus = status.bits;
    HeldPedals held;
    held.play = (status.bits & kPlayLines) == kPlayLines;
    held.rewind = (status.bits & SerialLines::MS_RING_ON) != 0;
    return held;
}

std::optional<SerialLineWatcher::Way> PedalDevice::watching() const {
    if (!watcher_)
        return std::nullopt;
    return watcher_->way();
}

// A held pedal hides the unit: only clear to send may be on.
bool PedalDevice::showsUnitAtRest() {
    const SerialLines::Status status = lines_.readModemStatus(handle_);
    if (!status.ok())
        return false;
    zustand_.modemstatus = status.bits;
    return (status.bits & SerialLines::MS_CTS_ON) && !(status.bits & kPedalLines);
}

void PedalDevice::releaseHandle() {
    if (handle_ == SerialLines::kNoHandle)
        return;
    // The watching thread ends before the handle it waits on goes.
    watcher_.reset();
    lines_.close(handle_);
    handle_ = SerialLines::kNoHandle;
}
