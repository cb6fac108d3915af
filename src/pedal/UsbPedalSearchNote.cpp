// A unit that cannot be opened for lack of permission points to the udev rule, the usual cause.
#include "UsbPedalSearchNote.h"

#include "i18n/Texte.h"

#include <cerrno>

namespace {

const QString& line(const Texte& texte, const UsbPedalSighting& seen) {
    if (seen.openError == 0)
        return texte.txt_Pedal_USB_gefunden;
    if (seen.openError == EACCES || seen.openError == EPERM)
        return texte.txt_Pedal_USB_keine_Berechtigung;
    return texte.txt_Pedal_USB_nicht_zu_oeffnen;
}

} // namespace

QString usbPedalSearchNote(const Texte& texte, const QList<UsbPedalSighting>& sightings) {
    QStringList lines;
    for (const UsbPedalSighting& seen : sightings)
        lines << line(texte, seen).arg(seen.model, seen.node);
    return lines.join(u'\n');
}
