// Turns looks at the incoming folders into the worklist's rows; runs off the window's thread.
#pragma once

#include "worklist/Claim.h"
#include "worklist/Dictation.h"
#include "worklist/SettledFiles.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <atomic>

namespace worklist {

struct Listing {
    QList<Dictation> dictations; // in the worklist's order
    QList<FolderStatus> folders;
    bool waiting = false;      // a file is still arriving: look again after the settle time
    bool factsPending = false; // some lengths and tags are still to be read: look again soon
};

// Not thread-safe: one listing at a time, from any one thread after another.
class ListingBuilder {
public:
    ListingBuilder(qint64 settleMs, int abandonMinutes, const Claim& mine);

    Listing list(const QStringList& folders);
    // Takes effect from the next listing; may be called from any thread.
    void setAbandonMinutes(int minutes) { abandonMinutes_ = minutes; }

private:
    struct Facts {
        qint64 size = -1;
        QDateTime modified;
        qint64 lengthMs = -1;
        QString author;
        QString title;
        int priority = 0;
    };
    // Reads a file's header unless this listing's time for reading is spent; then a stand-in
    // with the length pending.
    Facts factsOf(const QString& path, const FileSeen& file, bool& pending);
    void addFolder(const FolderSnapshot& snapshot, Listing& listing);

    qint64 settleMs_;
    std::atomic<int> abandonMinutes_;
    Claim mine_;
    QElapsedTimer clock_;
    QElapsedTimer reading_;                // this listing's time spent on headers
    QHash<QString, SettledFiles> settled_; // by folder; kept while a folder is away
    QHash<QString, Facts> facts_;          // by path, while size and time stay
};

} // namespace worklist
