// The numbering rule is the port table's own, so a name shown is always a name that opens.
#include "pedal/PortNameRule.h"

#include "i18n/AsciiCase.h"
#include "platform/serial/PortNames.h"

QString portNameOrEmpty(const QString& text) {
    const QString upper = asciiUpper(text);
    return PortNames::portNumber(upper) > 0 ? upper : QString();
}
