// How a path is judged before it is opened: existence, extension, and the message about a file.
#pragma once

#include <QString>
#include <QStringList>

namespace files {

// The path as the receiving process means it: absolute against its working folder and cleaned
// of "." and "..", symbolic links kept, so one file is one recent entry wherever it came from.
// An empty path stays empty.
QString absoluteCleanPath(const QString& path);

// True for an existing file; a folder of that name does not count.
bool fileExists(const QString& path);

// The extension with its dot, taken from the last dot of the file name; empty without one.
QString ExtractFileExt(const QString& path);

// The extensions the player accepts in compatibility mode.
bool isAcceptedAudioExtension(const QString& lowerCaseExtension);
// Those extensions, with their dots, in the order the open dialog lists them.
const QStringList& acceptedAudioExtensions();

// The path between quotation marks, an empty line, then the text; every message about a file
// has this form.
QString dateiMeldung(const QString& path, const QString& text);

} // namespace files
