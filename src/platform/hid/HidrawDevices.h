// The hidraw devices that sysfs lists, with the USB IDs of the HID device behind each.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// Where sysfs and the device nodes live; tests point both into a temporary tree.
struct HidrawRoots {
    QString sysfs = QStringLiteral("/sys");
    QString dev = QStringLiteral("/dev");
};

struct UsbId {
    quint16 vendor = 0;
    quint16 product = 0;
    friend bool operator==(const UsbId&, const UsbId&) = default;
};

struct HidrawDevice {
    QString name; // "hidraw3"
    UsbId id;
    QString node; // "/dev/hidraw3"
};

// The vendor and product named by the HID_ID line of a HID device's uevent text, as in
// "HID_ID=0003:000005F3:000000FF"; nothing when the line is missing or malformed.
std::optional<UsbId> hidIdFromUevent(QByteArrayView uevent);

// Every hidraw device whose HID device tells its IDs, ordered by name.
QList<HidrawDevice> listHidrawDevices(const HidrawRoots& roots);
