// A unit that cannot be opened for lack of permission points to the udev rule, the usual cause.
#include "UsbPedalSearchNote.h"

#include <cerrno>

namespace {

QString line(bool deutsch, const UsbPedalSighting& seen) {
    if (seen.openError == 0)
        return deutsch ? QStringLiteral("USB-Fußpedal gefunden: %1 (%2).")
                       : QStringLiteral("USB foot pedal found: %1 (%2).");
    if (seen.openError == EACCES || seen.openError == EPERM)
        return deutsch ? QStringLiteral("USB-Fußpedal %1 (%2) gefunden, aber Sie dürfen es nicht "
                                        "lesen: Die udev-Regel für Fußpedale fehlt (siehe "
                                        "README, \"USB foot pedals\").")
                       : QStringLiteral("USB foot pedal %1 (%2) found, but you may not read it: "
                                        "the udev rule for foot pedals is missing (see the "
                                        "README, \"USB foot pedals\").");
    return deutsch ? QStringLiteral("USB-Fußpedal %1 (%2) gefunden, aber es lässt sich nicht "
                                    "öffnen.")
                   : QStringLiteral("USB foot pedal %1 (%2) found, but it cannot be opened.");
}

} // namespace

QString usbPedalSearchNote(const QString& sprache, const QList<UsbPedalSighting>& sightings) {
    const bool deutsch = sprache == QLatin1String("Deutsch");
    QStringList lines;
    for (const UsbPedalSighting& seen : sightings)
        lines << line(deutsch, seen).arg(seen.model, seen.node);
    return lines.join(u'\n');
}
