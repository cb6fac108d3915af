// The device file behind each of the port names "COM1" to "COM8".
#pragma once

#include <QMap>
#include <QString>

class PortNames {
public:
    // 1 to 8 for "COM1" to "COM8", 0 for every other text.
    static int portNumber(const QString& name);

    // overrides: port name → device path, as the settings hold them under Schnittstellen/COMn.
    explicit PortNames(QMap<QString, QString> overrides = {});
    void setOverrides(QMap<QString, QString> overrides);

    // The device file of a port name; empty for anything but exactly "COM1" to "COM8".
    QString devicePath(const QString& name) const;

private:
    QMap<QString, QString> overrides_;
};
