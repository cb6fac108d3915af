// Finds the links of a chained Ogg file: whole Ogg streams (each with its own headers) written one
// after another, as when recordings are joined end to end.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace audio {

// The byte at which each link starts, the first at 0; a single entry for an Ogg file that is not
// chained, none for a file that is not Ogg at all. Reads a few pages around each link's start and
// at the end, not the whole file.
std::vector<qint64> oggLinkStarts(const QString& path);

} // namespace audio
