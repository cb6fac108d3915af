// Nothing downloaded is started unless the descriptor carries a good signature and both files
// match the checksums that the signed descriptor names.
#include "update/Updater.h"

#include "i18n/Texte.h"
#include "platform/Dialogs.h"
#include "state/Zustand.h"
#include "update/IniText.h"
#include "update/InstalledPackage.h"
#include "update/UpdateCheck.h"
#include "update/UpdateDisplay.h"
#include "update/UpdateFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QScopeGuard>

namespace {

// The same section and key are read from the descriptor and written into the hand-over file.
constexpr char kVersionSection[] = "version";
constexpr char kVersionKey[] = "info";
constexpr char kChecksumSection[] = "files";
// Appended to the descriptor's remote name to fetch its detached signature.
constexpr char kSignatureSuffix[] = ".sig";
// An Ed25519 signature is 64 bytes, so toMemory refuses anything longer.
constexpr qint64 kSignatureBytes = 64;
// A descriptor holds a version and two checksums; anything much longer is not one.
constexpr qint64 kDescriptorBytes = 4096;

} // namespace

// The local paths of one attempt; remove() deletes all three, whether or not each arrived.
struct Updater::Files {
    QString descriptor;
    QString package;
    QString updater;

    void remove() const {
        for (const QString& path : {descriptor, package, updater})
            QFile::remove(path);
    }
};

// installs_ is decided once: with an empty key or a program from an installed package, an attempt
// at most tells of a newer version.
Updater::Updater(const Zustand& zustand, const Texte& texte, Dialogs& dialogs,
                 UpdateDisplay& display, UpdateOptions options)
    : z_(zustand), texte_(texte), dialogs_(dialogs), display_(display),
      programFile_(options.programFile.isEmpty() ? QCoreApplication::applicationFilePath()
                                                 : options.programFile),
      publicKey_(options.publicKey),
      installs_(!publicKey_.isEmpty() && !belongsToInstalledPackage(programFile_)),
      fetcher_(options.stallLimit) {}

// A download waits in a local event loop, so a second click can arrive meanwhile; running_ turns
// it away, and the guard clears it however attempt returns.
void Updater::DownLoadNewVersion1Click() {
    if (running_)
        return;
    running_ = true;
    const auto done = qScopeGuard([this] { running_ = false; });
    attempt();
}

// The folder is chosen anew for each attempt.
void Updater::attempt() {
    const UpdateFolder folder(programFile_);
    const Files files{folder.file(QLatin1String(UpdateFolder::kDescriptorFile)),
                      folder.file(texte_.txt_Update_Paket),
                      folder.file(texte_.txt_Update_Programm)};

    // Old files go first, so a failed download can never leave an earlier descriptor to read.
    display_.setProgress(0);
    QFile::remove(files.descriptor);
    display_.setProgress(10);
    QFile::remove(files.package);
    display_.setProgress(20);
    QFile::remove(files.updater);
    display_.setProgress(30);

    display_.setCaption(texte_.txt_Update_Verbindung);
    // Only Failed counts as no connection; TooLong goes on to the reject path, since a descriptor
    // above 4096 bytes is not read.
    const HttpFetcher::Result fetched = Datei_herunterladen(
        texte_.txt_Update_Beschreibung, files.descriptor, {30, 40}, kDescriptorBytes);
    if (fetched == HttpFetcher::Result::Failed) {
        noConnection();
        return;
    }
    display_.setProgress(40);
    display_.setCaption(texte_.txt_Update_Suche);

    // A TooLong descriptor, an unreadable file or a bad signature all give nullopt and end in
    // reject, which deletes the files and reports the update as not genuine.
    const std::optional<IniText> descriptor =
        fetched == HttpFetcher::Result::Arrived ? readDescriptor(files.descriptor) : std::nullopt;
    if (!descriptor) {
        reject(files);
        return;
    }
    const int offered =
        descriptor->integer(QLatin1String(kVersionSection), QLatin1String(kVersionKey));
    // An equal build number counts as no newer version; the start button then stays disabled for
    // the rest of the run.
    if (texte_.Buildnummer >= offered) {
        display_.setProgress(100);
        dialogs_.ShowMessage(texte_.txt_Update_keine_neue_Version);
        display_.disableStart();
        cleanUp(files);
        return;
    }
    // When installs_ is false, only the descriptor has been fetched; it is deleted after the
    // message.
    if (!installs_) {
        tellNewerVersion(files);
        return;
    }

    // A missing program file is told like a missing updater: the user should not be left
    // guessing why nothing happened.
    if (Datei_herunterladen(texte_.txt_Update_Paket, files.package, {40, 60}) !=
        HttpFetcher::Result::Arrived) {
        dialogs_.ShowMessage(texte_.txt_Update_nicht_alle);
        cleanUp(files);
        return;
    }
    display_.setProgress(60);
    if (Datei_herunterladen(texte_.txt_Update_Programm, files.updater, {60, 100}) !=
        HttpFetcher::Result::Arrived) {
        dialogs_.ShowMessage(texte_.txt_Update_nicht_alle);
        cleanUp(files);
        return;
    }
    display_.setProgress(100);

    // The sums come from the descriptor already checked in readDescriptor and are compared only
    // once both files are whole.
    if (!filesMatch(*descriptor, files)) {
        reject(files);
        return;
    }
    // The hand-over file is written before the updater is started.
    writeHandOver(folder.handOverFile(), offered);
    startUpdater(folder, files);
    dialogs_.ShowMessage(texte_.txt_Update_gefunden);
    cleanUp(files);
}

HttpFetcher::Result Updater::Datei_herunterladen(const QString& remoteName, const QString& path,
                                                 Range range, qint64 maxBytes) {
    // Example: range {40, 60}, 500 of 1000 bytes gives 40 + 20 * 500 / 1000 = 50. An unknown total
    // (-1), a zero total or more bytes than announced leave the bar where it is.
    const auto progress = [this, range](qint64 received, qint64 total) {
        if (total > 0 && received <= total)
            display_.setProgress(range.from + int((range.to - range.from) * received / total));
    };
    // The address is the server address from texte_ followed by the remote name, read at each
    // call.
    return fetcher_.toFile(QUrl(texte_.txt_Update_Adresse + remoteName), path, progress, maxBytes);
}

std::optional<IniText> Updater::readDescriptor(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The bytes checked are the bytes read: the file is not opened a second time.
    const QByteArray bytes = file.readAll();
    // Nothing is fetched or started on an unchecked descriptor: it can only tell of a version.
    if (publicKey_.isEmpty())
        return IniText(bytes);
    // The signature's address is the descriptor's remote name plus ".sig"; a missing or longer
    // signature leaves nothing to verify.
    const std::optional<QByteArray> signature =
        fetcher_.toMemory(QUrl(texte_.txt_Update_Adresse + texte_.txt_Update_Beschreibung +
                               QLatin1String(kSignatureSuffix)),
                          kSignatureBytes);
    if (!signature || !UpdateCheck::signatureValid(bytes, *signature, publicKey_))
        return std::nullopt;
    return IniText(bytes);
}

bool Updater::filesMatch(const IniText& descriptor, const Files& files) const {
    const QString section = QLatin1String(kChecksumSection);
    // A missing checksum entry becomes an empty string, which fileMatchesSha256 never matches.
    const auto expected = [&](const QString& name) {
        return descriptor.value(section, name).value_or(QString());
    };
    // The updater is not hashed once the package has failed.
    return UpdateCheck::fileMatchesSha256(files.package, expected(texte_.txt_Update_Paket)) &&
           UpdateCheck::fileMatchesSha256(files.updater, expected(texte_.txt_Update_Programm));
}

void Updater::writeHandOver(const QString& path, int version) {
    QFile existing(path);
    // An existing hand-over file keeps its other entries; a missing or unreadable one starts from
    // empty text, and only the version is set.
    IniText handOver(existing.open(QIODevice::ReadOnly) ? existing.readAll() : QByteArray());
    existing.close();
    handOver.setValue(QLatin1String(kVersionSection), QLatin1String(kVersionKey),
                      QString::number(version));
    // QSaveFile replaces the file only on commit, so a failed write leaves the old one in place;
    // no failure is reported.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(handOver.toBytes());
        file.commit();
    }
}

void Updater::startUpdater(const UpdateFolder& folder, const Files& files) {
    // The owner's execute bit is added to whatever permissions the download got.
    QFile::setPermissions(files.updater,
                          QFile::permissions(files.updater) | QFile::ExeOwner | QFile::ExeUser);
    // Detached, with the update folder as its working directory and the program's file name and
    // the package's name as arguments.
    QProcess::startDetached(files.updater, {folder.programName(), texte_.txt_Update_Paket},
                            folder.path());
}

// The package manager or the user installs it; nothing is downloaded or started here.
void Updater::tellNewerVersion(const Files& files) {
    display_.setProgress(100);
    dialogs_.ShowMessage(texte_.txt_Update_neue_Version_vorhanden);
    display_.disableStart();
    cleanUp(files);
}

void Updater::noConnection() {
    // The failure shows as the caption before the message, and the settings title returns after
    // it.
    display_.setCaption(texte_.txt_Update_keine_Verbindung);
    dialogs_.ShowMessage(texte_.txt_Update_keine_Verbindung);
    display_.setProgress(0);
    display_.disableStart();
    display_.setCaption(texte_.txt_Einstellungen_Titel);
}

void Updater::reject(const Files& files) {
    // The files are deleted before the error is shown, so the message's claim that they were
    // deleted holds.
    cleanUp(files);
    dialogs_.showError(texte_.txt_Update_nicht_echt);
}

void Updater::cleanUp(const Files& files) {
    // The caption and the bar go back to their idle state; files that never arrived simply fail to
    // be removed.
    display_.setCaption(texte_.txt_Einstellungen_Titel);
    display_.setProgress(0);
    files.remove();
}
