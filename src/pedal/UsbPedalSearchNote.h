// What the pedal search says about the USB units it saw.
#pragma once

#include "pedal/UsbPedals.h"

#include <QString>

class Texte;

// One line per unit from the text table: found, or found but not readable and why; empty when
// none was seen.
QString usbPedalSearchNote(const Texte& texte, const QList<UsbPedalSighting>& sightings);
