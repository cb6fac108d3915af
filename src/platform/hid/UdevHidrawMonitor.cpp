// The "udev" source, not "kernel": its events come after the rules ran, so the access for the
// user at the seat (uaccess) is already in place when we open the node.
#include "UdevHidrawMonitor.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <libudev.h>

namespace {

// libudev's own test of a running daemon: without it the monitor is created but stays silent.
bool udevDaemonRuns() {
    return QFileInfo::exists(QStringLiteral("/run/udev/control"));
}

} // namespace

UdevHidrawMonitor::UdevHidrawMonitor(QObject* parent) : QObject(parent) {
    if (!udevDaemonRuns())
        return;
    udev_ = udev_new();
    if (!udev_)
        return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_ ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0)
        return;
    const int fd = udev_monitor_get_fd(monitor_);
    if (fd < 0)
        return;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UdevHidrawMonitor::receive);
}

UdevHidrawMonitor::~UdevHidrawMonitor() {
    delete notifier_;
    if (monitor_)
        udev_monitor_unref(monitor_);
    if (udev_)
        udev_unref(udev_);
}

// What the event says does not matter: a rescan finds out. One signal for a burst of events.
void UdevHidrawMonitor::receive() {
    bool any = false;
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        udev_device_unref(device);
        any = true;
    }
    if (any)
        emit changed();
}
