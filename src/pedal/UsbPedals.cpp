// Reports are read as soon as they arrive, so a forward press acts at once and nothing piles up
// while no file is open; a change of the rewind or play pedal is told at once too, and the tick
// takes the latest state as well.
#include "UsbPedals.h"

#include "platform/hid/UdevHidrawMonitor.h"
#include "state/Zustand.h"

#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <algorithm>

namespace {

constexpr int kRescanMs = 2000;

} // namespace

UsbPedals::UsbPedals(Zustand& zustand, HidrawRoots roots, QObject* parent)
    : QObject(parent), zustand_(zustand), roots_(std::move(roots)) {
    rescanTimer_.setInterval(kRescanMs);
    connect(&rescanTimer_, &QTimer::timeout, this, &UsbPedals::rescan);
}

// The notifiers go before the nodes they watch are closed.
UsbPedals::~UsbPedals() {
    for (auto& [name, open] : units_)
        delete open.notifier;
}

void UsbPedals::startWatching() {
    if (!monitor_) {
        monitor_ = std::make_unique<UdevHidrawMonitor>();
        connect(monitor_.get(), &UdevHidrawMonitor::changed, this, &UsbPedals::rescan);
        if (!monitor_->isWatching()) {
            devFolder_ = std::make_unique<QFileSystemWatcher>(QStringList{roots_.dev});
            connect(devFolder_.get(), &QFileSystemWatcher::directoryChanged, this,
                    &UsbPedals::rescan);
        }
    }
    rescan();
}

void UsbPedals::rescan() {
    const QList<HidrawDevice> devices = listHidrawDevices(roots_);
    for (auto it = units_.begin(); it != units_.end();) {
        const bool listed = std::any_of(devices.begin(), devices.end(),
                                        [&](const HidrawDevice& d) { return d.name == it->first; });
        if (listed)
            ++it;
        else
            drop(it++);
    }
    sightings_.clear();
    bool unitNotOpen = false;
    for (const HidrawDevice& device : devices) {
        const std::optional<HidPedalModel> model = findHidPedalModel(device.id, extra_);
        if (!model)
            continue;
        const int error = units_.count(device.name) ? 0 : open(device, *model);
        sightings_.append({model->name, device.node, error});
        unitNotOpen = unitNotOpen || error != 0;
    }
    keepLooking(unitNotOpen);
}

void UsbPedals::poll() {
    int forwardPresses = 0;
    bool dropped = false;
    for (auto it = units_.begin(); it != units_.end();) {
        const UsbPedalUnit::Reading reading = it->second.unit->readPending(swap_);
        forwardPresses += reading.forwardPresses;
        if (reading.alive) {
            ++it;
        } else {
            drop(it++);
            dropped = true;
        }
    }
    // A unit that failed but is still listed comes back with a later rescan.
    if (dropped)
        keepLooking(true);
    // Called after the loop: the forward operation may run anything, even a nested poll.
    for (; forwardPresses > 0 && vorwaerts; --forwardPresses)
        vorwaerts();
}

// Only the notifier's reads tell; a read by the tick acts on what it finds itself.
void UsbPedals::reportsArrived() {
    const HeldPedals before = held();
    poll();
    const HeldPedals now = held();
    if ((now.rewind != before.rewind || now.play != before.play) && heldChanged)
        heldChanged();
}

HeldPedals UsbPedals::held() const {
    HeldPedals any;
    for (const auto& [name, open] : units_) {
        const HeldPedals unit = open.unit->held(swap_);
        any.rewind = any.rewind || unit.rewind;
        any.play = any.play || unit.play;
        any.forward = any.forward || unit.forward;
    }
    return any;
}

int UsbPedals::open(const HidrawDevice& device, const HidPedalModel& model) {
    int error = 0;
    std::unique_ptr<HidrawNode> node = HidrawNode::open(device.node, error);
    if (!node)
        return error;
    OpenUnit open{std::make_unique<UsbPedalUnit>(model, std::move(node)), nullptr};
    open.notifier = new QSocketNotifier(open.unit->descriptor(), QSocketNotifier::Read, this);
    connect(open.notifier, &QSocketNotifier::activated, this, &UsbPedals::reportsArrived);
    units_.emplace(device.name, std::move(open));
    zustand_.pedalgefunden = true;
    return 0;
}

// The notifier may be the one whose signal is running; it goes quiet now and away later.
void UsbPedals::drop(std::map<QString, OpenUnit>::iterator at) {
    at->second.notifier->setEnabled(false);
    at->second.notifier->deleteLater();
    units_.erase(at);
}

// Only a watching instance keeps looking; the periodic rescan stands in where nothing tells, and
// retries a unit that is listed but could not be opened.
void UsbPedals::keepLooking(bool unitNotOpen) {
    if (!monitor_)
        return;
    if (!told() || unitNotOpen) {
        if (!rescanTimer_.isActive())
            rescanTimer_.start();
    } else {
        rescanTimer_.stop();
    }
}

bool UsbPedals::told() const {
    return monitor_->isWatching() || (devFolder_ && !devFolder_->directories().isEmpty());
}
