// The "udev" source, not "kernel": its events come after the rules ran, so the access for the
// user at the seat (uaccess) is already in place when we open the node.
#include "UdevHidrawMonitor.h"

#include "engine/LateLibrary.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <libudev.h>

struct UdevFunctions {
    decltype(&udev_new) newContext;
    decltype(&udev_unref) unref;
    decltype(&udev_monitor_new_from_netlink) newMonitor;
    decltype(&udev_monitor_filter_add_match_subsystem_devtype) addMatch;
    decltype(&udev_monitor_enable_receiving) enableReceiving;
    decltype(&udev_monitor_get_fd) fd;
    decltype(&udev_monitor_receive_device) receiveDevice;
    decltype(&udev_monitor_unref) unrefMonitor;
    decltype(&udev_device_unref) unrefDevice;
};

namespace {

// libudev, opened once; nullptr without it.
const UdevFunctions* udevFunctions() {
    static LateLibrary library("libudev.so.1");
    static UdevFunctions functions{};
    static const bool found =
        library.open() && library.resolve("udev_new", functions.newContext) &&
        library.resolve("udev_unref", functions.unref) &&
        library.resolve("udev_monitor_new_from_netlink", functions.newMonitor) &&
        library.resolve("udev_monitor_filter_add_match_subsystem_devtype", functions.addMatch) &&
        library.resolve("udev_monitor_enable_receiving", functions.enableReceiving) &&
        library.resolve("udev_monitor_get_fd", functions.fd) &&
        library.resolve("udev_monitor_receive_device", functions.receiveDevice) &&
        library.resolve("udev_monitor_unref", functions.unrefMonitor) &&
        library.resolve("udev_device_unref", functions.unrefDevice);
    return found ? &functions : nullptr;
}

// libudev's own test of a running daemon: without it the monitor is created but stays silent.
bool udevDaemonRuns() {
    return QFileInfo::exists(QStringLiteral("/run/udev/control"));
}

} // namespace

UdevHidrawMonitor::UdevHidrawMonitor(QObject* parent) : QObject(parent) {
    if (!udevDaemonRuns() || !(functions_ = udevFunctions()))
        return;
    const UdevFunctions& f = *functions_;
    udev_ = f.newContext();
    if (!udev_)
        return;
    monitor_ = f.newMonitor(udev_, "udev");
    if (!monitor_ || f.addMatch(monitor_, "hidraw", nullptr) < 0 || f.enableReceiving(monitor_) < 0)
        return;
    const int fd = f.fd(monitor_);
    if (fd < 0)
        return;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UdevHidrawMonitor::receive);
}

UdevHidrawMonitor::~UdevHidrawMonitor() {
    delete notifier_;
    if (monitor_)
        functions_->unrefMonitor(monitor_);
    if (udev_)
        functions_->unref(udev_);
}

// What the event says does not matter: a rescan finds out. One signal for a burst of events.
void UdevHidrawMonitor::receive() {
    bool any = false;
    while (udev_device* device = functions_->receiveDevice(monitor_)) {
        functions_->unrefDevice(device);
        any = true;
    }
    if (any)
        emit changed();
}
