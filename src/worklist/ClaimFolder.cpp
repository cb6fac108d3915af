// Claims are made by an exclusive create and taken over by a rename, the two operations that
// stay atomic on a network share; everything else is a whole-file replace.
#include "worklist/ClaimFolder.h"

#include "worklist/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstdio>

namespace worklist {

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    // At most 64 KiB are read; a file that cannot be opened reads as empty, which parseClaim
    // rejects and parseKept turns into defaults.
    return file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
}

} // namespace

// Claims and states live in a folder named kFolderName beneath the incoming folder.
ClaimFolder::ClaimFolder(const QString& incomingFolder)
    : folder_(incomingFolder + QLatin1Char('/') + QLatin1String(kFolderName)) {}

QString ClaimFolder::claimPath(const QString& name) const {
    return folder_ + QLatin1Char('/') + name + QStringLiteral(".claim");
}

QString ClaimFolder::keptPath(const QString& name) const {
    return folder_ + QLatin1Char('/') + name + QStringLiteral(".state");
}

bool ClaimFolder::ensureFolder() const {
    return QDir().mkpath(folder_);
}

bool ClaimFolder::claim(const QString& name, const Claim& claim) {
    // The exclusive create fails while any claim file exists, so of two typists claiming at once
    // only one succeeds.
    return ensureFolder() && createExclusively(claimPath(name), claimText(claim));
}

SeenClaim ClaimFolder::seen(const QString& name) const {
    SeenClaim result;
    const QFileInfo info(claimPath(name));
    // No file gives exists false and no claim; a file whose text cannot be parsed gives exists
    // true with no claim.
    if (!info.exists())
        return result;
    result.exists = true;
    result.fileTime = info.lastModified().toUTC();
    result.claim = parseClaim(contentsOf(info.filePath()));
    return result;
}

bool ClaimFolder::refresh(const QString& name, const Claim& mine) {
    const SeenClaim now = seen(name);
    // Only a claim that still names this holder is rewritten; after a takeover this returns false.
    if (!now.claim || !now.claim->sameHolder(mine))
        return false;
    return writeAtomically(claimPath(name), claimText(mine));
}

bool ClaimFolder::release(const QString& name, const Claim& mine) {
    const SeenClaim now = seen(name);
    if (!now.claim || !now.claim->sameHolder(mine))
        return false;
    // The marker is stored in the state file before the claim goes; a failed write keeps the
    // claim.
    KeptState state = kept(name);
    state.marker = mine.marker;
    if (!keep(name, state))
        return false;
    return QFile::remove(claimPath(name));
}

bool ClaimFolder::takeOver(const QString& name, const SeenClaim& judged, const Claim& mine) {
    // Only one rename of the stale file succeeds; the loser finds it gone.
    const QString aside = claimPath(name) + QStringLiteral(".taken-") +
                          QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The rename fails when the claim file is already gone, for instance moved aside by a
    // competing takeover.
    if (std::rename(QFile::encodeName(claimPath(name)).constData(),
                    QFile::encodeName(aside).constData()) != 0)
        return false;
    const QByteArray taken = contentsOf(aside);
    const SeenClaim nowAside{true, parseClaim(taken), judged.fileTime};
    // The file moved aside must be the one the caller judged stale: the same holder with the same
    // time, or unparsable both times.
    const bool sameAsJudged = judged.claim
                                  ? nowAside.claim && nowAside.claim->sameHolder(*judged.claim) &&
                                        nowAside.claim->time == judged.claim->time
                                  : !nowAside.claim;
    if (!sameAsJudged) {
        // The holder refreshed, or another typist took it over just before: put theirs back.
        std::rename(QFile::encodeName(aside).constData(),
                    QFile::encodeName(claimPath(name)).constData());
        return false;
    }
    QFile::remove(aside);
    Claim continued = mine;
    // The continued marker is the larger of the two, e.g. 0 and 125 gives 125; the new claim is an
    // exclusive create, which fails if someone claimed in the gap.
    if (nowAside.claim)
        continued.marker = std::max(continued.marker, nowAside.claim->marker);
    return claim(name, continued);
}

KeptState ClaimFolder::kept(const QString& name) const {
    return parseKept(contentsOf(keptPath(name)));
}

bool ClaimFolder::keep(const QString& name, const KeptState& state) {
    return ensureFolder() && writeAtomically(keptPath(name), keptText(state));
}

void ClaimFolder::forget(const QString& name) {
    // Both removals ignore failure, such as a file that does not exist.
    QFile::remove(claimPath(name));
    QFile::remove(keptPath(name));
}

} // namespace worklist
