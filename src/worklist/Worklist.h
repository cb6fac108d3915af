// The incoming folders watched, listed off the window's thread, and the typist's claims on them.
#pragma once

#include "worklist/Claim.h"
#include "worklist/Dictation.h"
#include "worklist/ListingBuilder.h"
#include "worklist/WorklistOptions.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

namespace worklist {

// Where a dictation opened by other means stands.
enum class OpenedClaim {
    NotListed,   // outside every incoming folder, or already done
    Ours,        // claimed now, or before by this program
    HeldByOther, // a colleague holds it
    Abandoned,   // a colleague's claim went stale: the typist may take it over
    Failed       // the folder cannot be written
};

class Worklist : public QObject {
    Q_OBJECT

public:
    explicit Worklist(WorklistOptions options, QObject* parent = nullptr);
    ~Worklist() override;

    const WorklistOptions& options() const { return options_; }
    void setFolders(const QStringList& folders);
    // Takes the typist's choices of `options` (folders, moveDone, openNextAfterDone,
    // abandonMinutes); the other values stay as the start set them.
    void setChoices(const WorklistOptions& options);

    // The last listing; empty until the first one came back.
    const QList<Dictation>& dictations() const { return listing_.dictations; }
    const QList<FolderStatus>& folders() const { return listing_.folders; }
    std::optional<Dictation> find(const QString& path) const;
    // The dictation this program claimed last and has not given back, or empty.
    const QString& current() const { return current_; }

    // Lists again now (after the running one, if any).
    void relist();

    // Claims the first new dictation and returns it, with the marker it carries; none when no
    // new one is left. Two programs asking at once get different ones.
    std::optional<Dictation> takeNext();
    // A dictation about to be opened from the File menu, a drop or the recent list.
    OpenedClaim claimOpened(const QString& path, QString* holder = nullptr);
    // Takes a stale claim over, after the typist confirmed it.
    bool takeOver(const QString& path);
    // Marks it done (moved into the done folder or recorded); returns where it lies now, or empty
    // when it could not be done (the claim stays then).
    QString finish(const QString& path);
    // Gives the claim back with the marker kept for the next typist.
    bool handBack(const QString& path);
    // Sets the typist's own priority (0 normal, 1 urgent).
    bool setPriority(const QString& path, int priority);
    // The second to keep in the open dictation's claim, read at each refresh.
    void setMarkerSource(std::function<int()> marker) { marker_ = std::move(marker); }

signals:
    void changed();

private:
    Claim ownClaim(int marker) const;
    void watchFolders();
    void startListing();
    void listed(const Listing& listing);
    void refreshClaim();
    bool pollNeeded() const;

    WorklistOptions options_;
    QString session_;
    std::shared_ptr<ListingBuilder> builder_;
    Listing listing_;
    QFileSystemWatcher watcher_;
    QTimer poll_;
    QTimer settle_;
    QTimer refresh_;
    bool listing_running_ = false;
    bool listAgain_ = false;
    QString current_;
    std::function<int()> marker_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace worklist
