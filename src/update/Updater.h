// The update: asks the server for a newer version, fetches and checks it, and hands it to the
// updater program.
#pragma once

#include "update/HttpFetcher.h"
#include "update/UpdateKey.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

class Dialogs;
class IniText;
class Texte;
class UpdateDisplay;
class UpdateFolder;
struct Zustand;

struct UpdateOptions {
    // The running program's full path; empty means this process's own file.
    QString programFile;
    // The key the descriptor must be signed with (UpdateKey::fromSettings for the user's).
    // Without one the check only tells that a newer version exists, as it does for a program
    // that belongs to an installed package.
    QByteArray publicKey = UpdateKey::builtIn();
    // A download fails when the server sends nothing for this long.
    std::chrono::milliseconds stallLimit{30000};
};

class Updater {
public:
    // The server's address is read from `texte` at each attempt, so a changed server setting
    // counts from the next one; `zustand` gives the language of the check's own message.
    Updater(const Zustand& zustand, const Texte& texte, Dialogs& dialogs, UpdateDisplay& display,
            UpdateOptions options = {});

    // The whole attempt, for "jetzt" and "Update-Test" alike: there is no system-version rule
    // on this platform. Returns when the user has seen its outcome; a call while an attempt is
    // running (its downloads wait in a local event loop) is ignored.
    void DownLoadNewVersion1Click();

private:
    struct Files;
    struct Range {
        int from;
        int to;
    };

    void attempt();
    // Downloads one file, moving the progress bar from `range.from` to `range.to` on the way.
    HttpFetcher::Result Datei_herunterladen(const QString& remoteName, const QString& path,
                                            Range range, qint64 maxBytes = HttpFetcher::kNoLimit);
    // The descriptor's text when its signature is good; without a key, unchecked.
    std::optional<IniText> readDescriptor(const QString& path);
    bool filesMatch(const IniText& descriptor, const Files& files) const;
    void writeHandOver(const QString& path, int version);
    void startUpdater(const UpdateFolder& folder, const Files& files);
    void tellNewerVersion(const Files& files);
    void noConnection();
    void reject(const Files& files);
    void cleanUp(const Files& files);

    const Zustand& z_;
    const Texte& texte_;
    Dialogs& dialogs_;
    UpdateDisplay& display_;
    QString programFile_;
    QByteArray publicKey_;
    bool installs_; // false: a newer version is only told of
    HttpFetcher fetcher_;
    bool running_ = false;
};
