// Tells when a file still arriving has stood still long enough to be a whole dictation.
#pragma once

#include "worklist/FolderScan.h"

#include <QHash>
#include <QSet>

namespace worklist {

class SettledFiles {
public:
    // A file whose size and modification time stood still for `settleMs` counts as complete.
    explicit SettledFiles(qint64 settleMs) : settleMs_(settleMs) {}

    // The names among `files` that have settled, judged at `nowMs` of a steady clock and at the
    // wall time `now`. A file found already older than a minute at first sight settled long ago.
    QSet<QString> settled(const QList<FileSeen>& files, qint64 nowMs, const QDateTime& now);
    // True while a file seen last time had not yet settled: a later look must follow.
    bool waiting() const { return waiting_; }

private:
    struct Watch {
        qint64 size = 0;
        QDateTime modified;
        qint64 sinceMs = 0;
    };
    qint64 settleMs_;
    QHash<QString, Watch> watches_;
    bool waiting_ = false;
};

} // namespace worklist
