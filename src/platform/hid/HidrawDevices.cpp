// sysfs keeps one directory per hidraw node under class/hidraw; its "device" is the HID device,
// whose uevent says bus, vendor and product.
#include "HidrawDevices.h"

#include <QDir>
#include <QFile>

namespace {

constexpr qint64 kUeventMaxBytes = 4096;

std::optional<quint16> hexField(QByteArrayView field) {
    // The kernel writes eight digits; more would be another format.
    if (field.isEmpty() || field.size() > 8)
        return std::nullopt;
    bool ok = false;
    const uint value = QByteArray(field.data(), field.size()).toUInt(&ok, 16);
    if (!ok || value > 0xFFFF)
        return std::nullopt;
    return quint16(value);
}

} // namespace

std::optional<UsbId> hidIdFromUevent(QByteArrayView uevent) {
    static constexpr QByteArrayView kKey("HID_ID=");
    for (const QByteArray& line : QByteArray(uevent.data(), uevent.size()).split('\n')) {
        if (!line.startsWith(kKey))
            continue;
        const QList<QByteArray> fields = line.mid(kKey.size()).trimmed().split(':');
        if (fields.size() != 3 || !hexField(fields[0]))
            return std::nullopt;
        const std::optional<quint16> vendor = hexField(fields[1]);
        const std::optional<quint16> product = hexField(fields[2]);
        if (!vendor || !product)
            return std::nullopt;
        return UsbId{*vendor, *product};
    }
    return std::nullopt;
}

QList<HidrawDevice> listHidrawDevices(const HidrawRoots& roots) {
    const QDir classDir(roots.sysfs + QStringLiteral("/class/hidraw"));
    QList<HidrawDevice> devices;
    const QStringList names =
        classDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        QFile uevent(classDir.filePath(name + QStringLiteral("/device/uevent")));
        // A device going away while we look leaves a file that cannot be read; it is skipped.
        if (!uevent.open(QIODevice::ReadOnly))
            continue;
        const std::optional<UsbId> id = hidIdFromUevent(uevent.read(kUeventMaxBytes));
        if (id)
            devices.append({name, *id, roots.dev + u'/' + name});
    }
    return devices;
}
