// The claims and kept states of one incoming folder, in its hidden folder beside the dictations.
#pragma once

#include "worklist/Claim.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace worklist {

// A claim file as found: absent, a readable claim, or a file that does not read as one (still
// being written by a colleague, or damaged), which counts as held by someone unknown.
struct SeenClaim {
    bool exists = false;
    std::optional<Claim> claim;
    QDateTime fileTime; // the file's modification time, for a claim that does not read

    // When the holder last showed life.
    QDateTime lastSign() const { return claim ? claim->time : fileTime; }
    bool abandoned(const QDateTime& now, int abandonMinutes) const {
        return exists && lastSign().isValid() && lastSign().secsTo(now) >= abandonMinutes * 60;
    }
};

class ClaimFolder {
public:
    static constexpr char kFolderName[] = ".horchwerk";

    explicit ClaimFolder(const QString& incomingFolder);

    // True when `claim` is now the dictation's claim; false when another holds it or the
    // folder cannot be written. Of two claimers at the same instant exactly one wins.
    bool claim(const QString& name, const Claim& claim);
    SeenClaim seen(const QString& name) const;
    // Writes the new time and marker while the claim is still ours; false when it is not.
    bool refresh(const QString& name, const Claim& mine);
    // Gives the dictation back with its marker kept for the next typist.
    bool release(const QString& name, const Claim& mine);
    // Takes a claim judged abandoned (`judged`, as seen then); false when it changed meanwhile
    // or another typist took it over first.
    bool takeOver(const QString& name, const SeenClaim& judged, const Claim& mine);

    KeptState kept(const QString& name) const;
    bool keep(const QString& name, const KeptState& state);
    // Drops claim and kept state, once the dictation has left the folder.
    void forget(const QString& name);

    QString claimPath(const QString& name) const;
    QString keptPath(const QString& name) const;

private:
    bool ensureFolder() const;

    QString folder_;
};

} // namespace worklist
