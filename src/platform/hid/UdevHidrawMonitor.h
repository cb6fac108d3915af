// Tells when a hidraw device comes or goes, as the udev daemon announces it.
#pragma once

#include <QObject>

struct udev;
struct udev_monitor;
struct UdevFunctions;
class QSocketNotifier;

class UdevHidrawMonitor : public QObject {
    Q_OBJECT

public:
    explicit UdevHidrawMonitor(QObject* parent = nullptr);
    ~UdevHidrawMonitor() override;

    // False where no announcements can come: no udev daemon or libudev, or no netlink socket
    // allowed.
    bool isWatching() const { return notifier_ != nullptr; }

signals:
    // A hidraw device was added, removed or changed; udev has applied its rules by now.
    void changed();

private:
    void receive();

    const UdevFunctions* functions_ = nullptr; // libudev, opened by the first monitor
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
};
