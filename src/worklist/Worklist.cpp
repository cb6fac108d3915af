// Change notices where the kernel sees the writes, a poll where it cannot; the listing itself
// runs on the thread pool, one at a time, and comes back as a whole.
#include "worklist/Worklist.h"

#include "worklist/ClaimFolder.h"
#include "worklist/FolderScan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QThreadPool>
#include <QUuid>
#include <cstdio>
#include <pwd.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace worklist {

namespace {

// inotify sees only what this machine writes: on a share or a FUSE mount a colleague's file
// arrives unseen.
bool changeNoticesReach(const QString& folder) {
    struct statfs info {};
    // When statfs fails, for example on a missing folder, the folder counts as unreached by
    // notices, so pollNeeded asks for polling.
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE (GVfs, sshfs, bindfs)
    case 0x01021997UL: // 9P
        return false;
    default:
        return true;
    }
}

QString loginName() {
    // USER is tried first. When it is unset or empty, the password entry of the real user id is
    // used, and "?" when there is none.
    const QString user = qEnvironmentVariable("USER");
    if (!user.isEmpty())
        return user;
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("?");
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

QString nameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// "Brief.mp3" becomes "Brief (2).mp3" when a done one of that name is there already.
QString freeTarget(const QString& folder, const QString& name) {
    const QFileInfo file(name);
    // completeBaseName keeps everything before the last dot, so "a.b.mp3" gives "a.b" and "mp3". A
    // name without a suffix gets no dot added.
    const QString base = file.completeBaseName();
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    QString target = folder + QLatin1Char('/') + name;
    // Counting starts at 2: "Brief.mp3", then "Brief (2).mp3", "Brief (3).mp3", until a name is
    // free.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = folder + QLatin1Char('/') + base + QStringLiteral(" (%1)").arg(n) + suffix;
    return target;
}

} // namespace

// An empty identity gets a fresh random session id, so each run claims as its own session unless
// an identity is configured. The builder is shared so that pool tasks can hold it.
Worklist::Worklist(WorklistOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)),
      session_(options_.identity.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                           : options_.identity),
      builder_(std::make_shared<ListingBuilder>(qint64(options_.settleSeconds) * 1000,
                                                options_.abandonMinutes, ownClaim(0))) {
    // Watcher notices, the poll and the settle timer all lead to relist, which folds a burst of
    // them into at most one further listing.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &Worklist::relist);
    connect(&poll_, &QTimer::timeout, this, &Worklist::relist);
    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, &Worklist::relist);
    refresh_.setInterval(options_.refreshSeconds * 1000);
    connect(&refresh_, &QTimer::timeout, this, &Worklist::refreshClaim);
    refresh_.start();
    watchFolders();
    relist();
}

Worklist::~Worklist() = default;

void Worklist::setFolders(const QStringList& folders) {
    options_.folders = folders;
    watchFolders();
    relist();
}

void Worklist::setChoices(const WorklistOptions& options) {
    options_.moveDone = options.moveDone;
    options_.openNextAfterDone = options.openNextAfterDone;
    options_.abandonMinutes = options.abandonMinutes;
    // The builder's atomic setter lets the new minutes reach a listing that is already running on
    // the pool.
    builder_->setAbandonMinutes(options.abandonMinutes);
    if (options.folders != options_.folders)
        setFolders(options.folders);
    else
        relist(); // the states shown as abandoned may change
}

Claim Worklist::ownClaim(int marker) const {
    // A negative marker is clamped to 0. The time is always now, so each refresh writes a fresh
    // sign of life.
    return {loginName(), QSysInfo::machineHostName(), session_, QDateTime::currentDateTimeUtc(),
            std::max(0, marker)};
}

bool Worklist::pollNeeded() const {
    if (options_.pollOnly)
        return true;
    for (const QString& folder : options_.folders)
        if (!QFileInfo(folder).isDir() || !changeNoticesReach(folder))
            return true;
    return false;
}

void Worklist::watchFolders() {
    // All watched paths are dropped first, so folders removed from the options stop notifying.
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    if (!options_.pollOnly)
        for (const QString& folder : options_.folders)
            for (const QString& watched :
                 {folder, folder + QLatin1Char('/') + QLatin1String(kDoneFolderName),
                  folder + QLatin1Char('/') + QLatin1String(ClaimFolder::kFolderName)})
                if (QFileInfo(watched).isDir())
                    watcher_.addPath(watched);
    // Even where every change is seen, claims go stale with time alone.
    poll_.start(pollNeeded() ? options_.pollSeconds * 1000 : 60 * 1000);
}

void Worklist::relist() {
    // Only one listing runs at a time. A request made meanwhile is remembered and starts one more
    // listing when the running one returns.
    if (listing_running_) {
        listAgain_ = true;
        return;
    }
    startListing();
}

void Worklist::startListing() {
    listing_running_ = true;
    listAgain_ = false;
    // The task holds only a weak reference to alive_, which dies with this object. listed is
    // called only while that flag still lives.
    std::weak_ptr<bool> alive = alive_;
    // A dead share may hold the listing for long: it must not hold the window, nor its close.
    QThreadPool::globalInstance()->start(
        [builder = builder_, folders = options_.folders, alive, this] {
            // This runs on a pool thread. listing_running_ keeps a second listing from starting
            // while it runs, so the builder sees one listing at a time.
            Listing listing = builder->list(folders);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [alive, this, listing = std::move(listing)] {
                    if (alive.lock())
                        listed(listing);
                },
                Qt::QueuedConnection);
        });
}

void Worklist::listed(const Listing& listing) {
    const bool foldersChanged = [&] {
        // Folders are compared by position and availability only. setFolders rewatches on its own
        // for a changed list.
        if (listing.folders.size() != listing_.folders.size())
            return true;
        for (qsizetype i = 0; i < listing.folders.size(); ++i)
            if (listing.folders[i].available != listing_.folders[i].available)
                return true;
        return false;
    }();
    listing_ = listing;
    listing_running_ = false;
    if (foldersChanged)
        watchFolders(); // a share that came back, or the done folder made meanwhile
    // Pending facts restart at once because the reading budget is spent per listing. A waiting
    // file instead waits the settle time plus 100 ms, so it has settled at the next look.
    if (listAgain_ || listing.factsPending)
        startListing();
    else if (listing.waiting)
        settle_.start(options_.settleSeconds * 1000 + 100);
    emit changed();
}

std::optional<Dictation> Worklist::find(const QString& path) const {
    for (const Dictation& d : listing_.dictations)
        if (d.path == path)
            return d;
    return std::nullopt;
}

std::optional<Dictation> Worklist::takeNext() {
    // Candidates are tried in the worklist's order, so the most urgent and then the earliest new
    // one comes first.
    for (const Dictation& candidate : listing_.dictations) {
        if (candidate.state != DictationState::New)
            continue;
        ClaimFolder claims(candidate.folder);
        // The listing may be a few seconds old: the file may have left, or be done by now.
        if (!QFileInfo::exists(candidate.path))
            continue;
        KeptState kept = claims.kept(candidate.name);
        // A failed claim means another program won or the folder cannot be written, and the next
        // candidate is tried.
        if (kept.done || !claims.claim(candidate.name, ownClaim(kept.marker)))
            continue;
        // The kept state is read again after claiming, since a colleague may have finished the
        // dictation in between. In that case the claim just written is removed.
        kept = claims.kept(candidate.name);
        if (kept.done || !QFileInfo::exists(candidate.path)) {
            QFile::remove(claims.claimPath(candidate.name));
            continue;
        }
        Dictation taken = candidate;
        taken.state = DictationState::Begun;
        taken.mine = true;
        taken.marker = kept.marker;
        // One dictation at a time: the one left unfinished goes back with its marker.
        if (!current_.isEmpty())
            handBack(current_);
        current_ = candidate.path;
        relist();
        return taken;
    }
    return std::nullopt;
}

OpenedClaim Worklist::claimOpened(const QString& path, QString* holder) {
    const QString folder = folderOf(path);
    if (!options_.folders.contains(folder))
        return OpenedClaim::NotListed;
    const QString name = nameOf(path);
    ClaimFolder claims(folder);
    if (claims.kept(name).done)
        return OpenedClaim::NotListed;
    const Claim mine = ownClaim(claims.kept(name).marker);
    SeenClaim seen = claims.seen(name);
    // A claim is tried only when no claim file exists. When it fails, the file is read again to
    // learn who holds it.
    if (!seen.exists && claims.claim(name, mine)) {
        if (!current_.isEmpty() && current_ != path)
            handBack(current_);
        current_ = path;
        relist();
        return OpenedClaim::Ours;
    }
    seen = claims.seen(name);
    if (!seen.exists)
        return OpenedClaim::Failed;
    // A claim by the same holder counts as ours without a new write, and the current dictation is
    // not handed back here.
    if (seen.claim && seen.claim->sameHolder(mine)) {
        current_ = path;
        return OpenedClaim::Ours;
    }
    if (holder)
        *holder = seen.claim ? seen.claim->holder() : QString();
    // A claim that does not read is judged by its file's modification time.
    return seen.abandoned(QDateTime::currentDateTimeUtc(), options_.abandonMinutes)
               ? OpenedClaim::Abandoned
               : OpenedClaim::HeldByOther;
}

bool Worklist::takeOver(const QString& path) {
    ClaimFolder claims(folderOf(path));
    const QString name = nameOf(path);
    const SeenClaim seen = claims.seen(name);
    // Staleness is judged again here rather than taken from the listing. The claim as seen is
    // passed on so that ClaimFolder can refuse if it changed since.
    if (!seen.abandoned(QDateTime::currentDateTimeUtc(), options_.abandonMinutes))
        return false;
    if (!claims.takeOver(name, seen, ownClaim(claims.kept(name).marker)))
        return false;
    if (!current_.isEmpty() && current_ != path)
        handBack(current_);
    current_ = path;
    relist();
    return true;
}

QString Worklist::finish(const QString& path) {
    const QString folder = folderOf(path);
    const QString name = nameOf(path);
    ClaimFolder claims(folder);
    const Claim mine = ownClaim(marker_ ? marker_() : 0);
    const SeenClaim seen = claims.seen(name);
    // Only our own readable claim may finish a dictation. An unreadable or foreign claim returns
    // empty and changes nothing.
    if (!seen.claim || !seen.claim->sameHolder(mine))
        return {};
    QString now = path;
    if (options_.moveDone) {
        const QString doneFolder = folder + QLatin1Char('/') + QLatin1String(kDoneFolderName);
        // Any failure before the move writes nothing, and the claim stays.
        if (!QDir().mkpath(doneFolder))
            return {};
        const QString target = freeTarget(doneFolder, name);
        if (std::rename(QFile::encodeName(path).constData(),
                        QFile::encodeName(target).constData()) != 0)
            return {};
        // The claim and kept state are dropped only once the move has succeeded.
        claims.forget(name);
        now = target;
    } else {
        KeptState kept = claims.kept(name);
        // Without moving, the done mark lives in the kept state. It is written before the claim
        // file is removed, so the dictation never shows as new in between.
        kept.done = true;
        kept.marker = mine.marker;
        if (!claims.keep(name, kept))
            return {};
        QFile::remove(claims.claimPath(name));
    }
    if (current_ == path)
        current_.clear();
    relist();
    return now;
}

bool Worklist::handBack(const QString& path) {
    ClaimFolder claims(folderOf(path));
    // release can fail while the folder's share is away.
    const bool released = claims.release(nameOf(path), ownClaim(marker_ ? marker_() : 0));
    // While the share is away the claim stays ours, to be given back once it returns.
    if (current_ == path && (released || QFileInfo(folderOf(path)).isDir()))
        current_.clear();
    relist();
    return released;
}

bool Worklist::setPriority(const QString& path, int priority) {
    ClaimFolder claims(folderOf(path));
    KeptState kept = claims.kept(nameOf(path));
    kept.priority = priority;
    const bool kept_ = claims.keep(nameOf(path), kept);
    relist();
    return kept_;
}

void Worklist::refreshClaim() {
    // This runs every refreshSeconds. With no current dictation nothing is written.
    if (current_.isEmpty())
        return;
    // A share that is away gets the refresh at the next minute it is back.
    ClaimFolder(folderOf(current_)).refresh(nameOf(current_), ownClaim(marker_ ? marker_() : 0));
}

} // namespace worklist
