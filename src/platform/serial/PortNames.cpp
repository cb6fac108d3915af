// COM1–COM4 are the built-in UARTs, COM5–COM8 the USB serial adapters, unless the settings say
// otherwise for one name.
#include "PortNames.h"

#include <utility>

int PortNames::portNumber(const QString& name) {
    if (name.size() != 4 || !name.startsWith(QLatin1String("COM")))
        return 0;
    // Compared as a character: digitValue() would also take digits of other scripts.
    const QChar digit = name.at(3);
    return digit >= u'1' && digit <= u'8' ? digit.unicode() - u'0' : 0;
}

PortNames::PortNames(QMap<QString, QString> overrides) : overrides_(std::move(overrides)) {}

void PortNames::setOverrides(QMap<QString, QString> overrides) {
    overrides_ = std::move(overrides);
}

QString PortNames::devicePath(const QString& name) const {
    const int number = portNumber(name);
    if (number == 0)
        return {};
    // An empty value is a setting left blank, not a wish to disable the port.
    const QString chosen = overrides_.value(name);
    if (!chosen.isEmpty())
        return chosen;
    return number <= 4 ? QStringLiteral("/dev/ttyS%1").arg(number - 1)
                       : QStringLiteral("/dev/ttyUSB%1").arg(number - 5);
}
