// Hands a reference to the word processor's extension when one of its document windows is the
// active window; the extension answers on the session bus.
#pragma once

#include <QString>

namespace remote {

inline constexpr const char* kWriterService = "de.quellmark.Horchwerk.Writer";
inline constexpr const char* kWriterPath = "/de/quellmark/Horchwerk/Writer";

// True when the extension inserted `text`; false when no extension answers, none of its windows
// is active, or it took too long, so the caller types instead. An answer that comes too late
// never comes with an insertion: the extension declines a call whose deadline has passed.
bool handToWriter(const QString& text);

} // namespace remote
