// What the pedal search says about the USB units it saw.
#pragma once

#include "pedal/UsbPedals.h"

#include <QString>

// One line per unit: found, or found but not readable and why; empty when none was seen.
// German for "Deutsch", else English, as the text table chooses its messages.
QString usbPedalSearchNote(const QString& sprache, const QList<UsbPedalSighting>& sightings);
