// Lengths come from the engine's open, which reads headers and frame indexes but decodes no more
// than a first block; both are cached while a file's size and time stay.
#include "worklist/ListingBuilder.h"

#include "engine/Engine.h"

#include <algorithm>

namespace worklist {

namespace {
// The budget covers one whole listing, not each folder. list() restarts reading_, and once 300 ms
// have gone on headers across all folders, every file not yet cached gets a pending length.
constexpr qint64 kReadingBudgetMs = 300;
}

ListingBuilder::ListingBuilder(qint64 settleMs, int abandonMinutes, const Claim& mine)
    : settleMs_(settleMs), abandonMinutes_(abandonMinutes), mine_(mine) {
    // clock_ is the steady time that SettledFiles measures stillness against. It runs for the
    // builder's whole life, so watches kept from earlier listings stay comparable.
    clock_.start();
}

ListingBuilder::Facts ListingBuilder::factsOf(const QString& path, const FileSeen& file,
                                              bool& pending) {
    auto found = facts_.find(path);
    // A cached entry is reused only while both size and modification time still match. A change to
    // either reads the file again.
    if (found != facts_.end() && found->size == file.size && found->modified == file.modified)
        return *found;
    Facts facts;
    // A large folder is listed at once, its lengths following in the next listings.
    if (reading_.elapsed() > kReadingBudgetMs) {
        facts.lengthMs = kLengthPending;
        pending = true;
        return facts;
    }
    facts.size = file.size;
    facts.modified = file.modified;
    const audio::EngineFunctions* engine = audio::engineFunctions();
    try {
        if (!engine)
            throw audio::PlayerError("no engine");
        const auto source = engine->openMediaSource(path);
        // Frames become milliseconds by multiplying before dividing: 441000 frames at 44100 Hz
        // give 10000 ms. max(1, …) keeps a zero rate from dividing by zero.
        facts.lengthMs = source->lengthFrames() * 1000 / std::max(1, source->sampleRate());
    } catch (const std::exception&) {
        facts.lengthMs = -1; // listed all the same: a typist sees it and the open says why
    }
    // Tags are read even when the open failed. With no engine they stay empty, which gives
    // priority 0.
    const audio::MediaTags tags = engine ? engine->readMediaTags(path) : audio::MediaTags{};
    facts.author = tags.author;
    facts.title = tags.title;
    facts.priority = tagPriority(tags.priority);
    return *facts_.insert(path, facts);
}

void ListingBuilder::addFolder(const FolderSnapshot& snapshot, Listing& listing) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto found = settled_.find(snapshot.folder);
    if (found == settled_.end())
        found = settled_.insert(snapshot.folder, SettledFiles(settleMs_));
    SettledFiles& settled = *found;
    // Only files that have stood still for the settle time become rows. The others set `waiting`
    // so that a later look follows.
    const QSet<QString> complete = settled.settled(snapshot.incoming, clock_.elapsed(), now);
    listing.waiting = listing.waiting || settled.waiting();

    auto row = [&](const FileSeen& file, const QString& path) {
        const Facts facts = factsOf(path, file, listing.factsPending);
        Dictation d;
        d.path = path;
        d.folder = snapshot.folder;
        d.name = file.name;
        d.lengthMs = facts.lengthMs;
        d.arrival = file.modified;
        d.author = facts.author;
        d.title = facts.title;
        const KeptState kept = snapshot.kept.value(file.name);
        // The highest of name, tag and kept priority wins. Any one of them can mark a dictation
        // urgent, but a kept 0 cannot calm an urgent name.
        d.priority = std::max({namePriority(file.name), facts.priority, kept.priority});
        d.marker = kept.marker;
        return d;
    };

    for (const FileSeen& file : snapshot.incoming) {
        if (!complete.contains(file.name))
            continue;
        Dictation d = row(file, snapshot.folder + QLatin1Char('/') + file.name);
        const KeptState kept = snapshot.kept.value(file.name);
        const auto claim = snapshot.claims.constFind(file.name);
        // A done mark in the kept state outranks any claim file left beside it.
        if (kept.done) {
            d.state = DictationState::Done;
        } else if (claim != snapshot.claims.constEnd()) {
            d.state = claim->abandoned(now, abandonMinutes_) ? DictationState::Abandoned
                                                             : DictationState::Begun;
            // An unreadable claim still gives Begun or Abandoned, judged by its file time, but
            // leaves holder empty and mine false.
            if (claim->claim) {
                d.holder = claim->claim->holder();
                d.mine = claim->claim->sameHolder(mine_);
                // The larger of the kept marker and the claim's marker is shown.
                d.marker = std::max(d.marker, claim->claim->marker);
            }
        }
        listing.dictations.append(d);
    }
    const QString doneFolder = snapshot.folder + QLatin1Char('/') + QLatin1String(kDoneFolderName);
    // Files in the done folder skip the settle check and any claim.
    for (const FileSeen& file : snapshot.done) {
        Dictation d = row(file, doneFolder + QLatin1Char('/') + file.name);
        d.state = DictationState::Done;
        listing.dictations.append(d);
    }
}

Listing ListingBuilder::list(const QStringList& folders) {
    Listing listing;
    reading_.start();
    QSet<QString> paths;
    for (const QString& folder : folders) {
        const FolderSnapshot snapshot = scanFolder(folder);
        listing.folders.append({folder, snapshot.access == FolderAccess::Readable,
                                snapshot.access == FolderAccess::Denied});
        if (snapshot.access == FolderAccess::Readable)
            addFolder(snapshot, listing);
    }
    // Files that left every folder, or whose folder was unreadable this time, lose their cached
    // facts and are read afresh if they show up again.
    for (const Dictation& d : listing.dictations)
        paths.insert(d.path);
    // Facts of files gone for good would pile up over a long day.
    for (auto it = facts_.begin(); it != facts_.end();)
        it = paths.contains(it.key()) ? std::next(it) : facts_.erase(it);
    // The rows are sorted once, across all folders, after every folder has been added.
    std::sort(listing.dictations.begin(), listing.dictations.end(), comesBefore);
    return listing;
}

} // namespace worklist
