// Tells from the box headers alone whether an MP4/MOV file cuts its tracks with more than one
// edit, which only the reader's full edit-list handling plays as the maker meant.
#pragma once

#include <QString>

namespace audio {

// True when any track's edit list has more than one entry; false for other files and on doubt.
bool hasSeveralEdits(const QString& path);

} // namespace audio
