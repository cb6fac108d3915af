// Admission of a file in both player modes, the ways into it, and the File menu's enabling.
#include "files/FileAdmission.h"

#include "engine/Player.h"
#include "files/PathRules.h"
#include "files/RecentFiles.h"
#include "i18n/AsciiCase.h"
#include "i18n/Texte.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <exception>

namespace {

const QString kAnyFileFilter = QStringLiteral("*.*");

// Keeps the output silent while the general engine loads a file, and gives the volume back on
// every way out, a failure included.
class MutedOutput {
public:
    explicit MutedOutput(audio::Player& player) : player_(player), saved_(player.volume()) {
        player_.setVolume(audio::OutputVolume{0, 0});
    }
    ~MutedOutput() { player_.setVolume(saved_); }
    MutedOutput(const MutedOutput&) = delete;
    MutedOutput& operator=(const MutedOutput&) = delete;

private:
    audio::Player& player_;
    audio::OutputVolume saved_;
};

} // namespace

FileAdmission::FileAdmission(Zustand& zustand, MainDisplay& shown, audio::Player& player,
                             Dialogs& dialogs, Shell& shell, const Texte& texte,
                             RecentFiles& recent, std::function<void()> anzeige_auf_0)
    : zustand_(zustand), shown_(shown), player_(player), dialogs_(dialogs), shell_(shell),
      texte_(texte), recent_(recent), anzeige_auf_0_(std::move(anzeige_auf_0)) {}

bool FileAdmission::Datei_pruefen(const QString& requested) {
    // Callers hand in entries of the recent list, which the tidy below rearranges: keep a copy.
    const QString path = requested;
    const int admission = ++admissions_;
    // The check's opened file serves the open below; once this admission ends, nothing of it is
    // held (a refused file on a shared folder stays free for the others).
    const auto forgetCheck = qScopeGuard([this] { player_.forgetProbe(); });
    bool result = true;
    // A file that cannot be played is refused while the open file is still open, shown and
    // sounding: whatever the way in, nothing of what the user had is lost.
    if (const QString why = refusal(path); !why.isEmpty()) {
        dialogs_.showError(files::dateiMeldung(path, why));
        return false;
    }
    if (mayOpen && !mayOpen(path))
        return false;
    anzeige_auf_0_();

    if (!files::fileExists(path)) {
        dialogs_.showError(files::dateiMeldung(path, texte_.txt_Meldung_verschoben));
        return false;
    }

    if (zustand_.kompatibel) {
        if (!openCompatible(path)) {
            dialogs_.showError(files::dateiMeldung(path, texte_.txt_Meldung_keine_Sounddatei));
            result = false;
        }
    } else {
        switch (openWithGeneralEngine(path)) {
        case Outcome::Opened:
            break;
        case Outcome::NoLength:
            if (dialogs_.askErrorYesNo(files::dateiMeldung(path, texte_.txt_Meldung_Codec)))
                shell_.openUrl(texte_.txt_Adresse_Codec);
            return false;
        case Outcome::Failed:
            dialogs_.showError(files::dateiMeldung(path, texte_.txt_Meldung_keine_Sounddatei));
            result = false;
            break;
        }
    }
    // The message box ran the event loop; an admission finished meanwhile has the last word.
    if (superseded(admission))
        return false;

    recent_.Files_ordnen();
    if (zustand_.dateibereit)
        enterOrShowMarker(path);
    if (!result)
        zustand_.aktuellesFile.clear();
    shown_.setFileEntry(zustand_.aktuellesFile);
    if (const auto marke = recent_.markeVon(zustand_.aktuellesFile))
        shown_.setMarkerEntry(QString::number(*marke));
    markeAnwenden();
    recent_.Files_ordnen();
    endTold_ = false;
    if (result && opened)
        opened();
    if (result)
        nutzbaresEndePruefen();
    return result;
}

QString FileAdmission::refusal(const QString& path) const {
    // A missing path is told after the open file is closed, as the recent list expects.
    if (!files::fileExists(path))
        return {};
    if (zustand_.kompatibel &&
        !files::isAcceptedAudioExtension(asciiLower(files::ExtractFileExt(path))))
        return texte_.txt_Meldung_Dateiart_nicht_abspielbar;
    const QFileInfo info(path);
    if (info.isFile() && info.size() == 0)
        return texte_.txt_Meldung_Datei_leer;
    // A pipe or a device would block the reading below, or never end.
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return texte_.txt_Meldung_Datei_unlesbar;
    file.close();
    try {
        player_.probe(path);
    } catch (const std::exception&) {
        return texte_.txt_Meldung_keine_Sounddatei;
    }
    return {};
}

void FileAdmission::nutzbaresEndePruefen() {
    if (endTold_ || !zustand_.dateibereit || !player_.isOpen())
        return;
    const qint64 endMs = player_.usableEndMs();
    if (endMs < 0)
        return;
    // Told once per file, before the box runs the event loop and the next tick asks again.
    endTold_ = true;
    dialogs_.ShowMessage(files::dateiMeldung(player_.fileName(),
                                             texte_.txt_Meldung_nur_bis_Sekunde.arg(endMs / 1000)));
}

void FileAdmission::markeAnwenden() {
    // Without an applied marker the player starts at the beginning.
    qint64 target = 0;
    if (zustand_.markeladen) {
        const int marke = shown_.marker().value_or(0);
        shown_.setMarker(marke);
        target = qint64(marke) * 1000;
        // A marker beyond the end of the recording puts the player and the displays at its end.
        if (zustand_.dateibereit)
            target = std::clamp<qint64>(target, 0, player_.Length());
        shown_.setSecond(QString::number(target / 1000));
        shown_.bar.setValue(PositionBar::valueFor(target));
    }
    if (zustand_.dateibereit && zustand_.kompatibel)
        player_.setPosition(target);
}

bool FileAdmission::openCompatible(const QString& path) {
    player_.setFileName(path);
    qint64 length = 0;
    try {
        player_.Open();
        player_.Play();
        player_.Stop();
        length = player_.Length();
    } catch (const std::exception&) {
        closeFailedFile();
        return false;
    }
    zustand_.dateibereit = true;
    shown_.bar.setMaximum(PositionBar::valueFor(length));
    shown_.setPath(path);
    shown_.setLength(QString::number(length / 1000));
    return true;
}

FileAdmission::Outcome FileAdmission::openWithGeneralEngine(const QString& path) {
    qint64 length = 0;
    try {
        const MutedOutput muted(player_);
        player_.setFileName(path);
        player_.Open();
        // Our engine knows the exact length once the file is open, so there is nothing to wait
        // for; a length of 0 is what the engine reports for audio it cannot measure.
        length = player_.Length();
    } catch (const std::exception&) {
        closeFailedFile();
        shown_.setStatus(QString());
        shown_.setPath(path);
        return Outcome::Failed;
    }
    if (length == 0) {
        closeFailedFile();
        return Outcome::NoLength;
    }
    shown_.setLength(QString::number(length / 1000));
    shown_.bar.setMaximum(PositionBar::valueFor(length));
    zustand_.dateibereit = true;
    shown_.setStatus(texte_.txt_Status_Bereit);
    shown_.setPath(path);
    return Outcome::Opened;
}

void FileAdmission::closeFailedFile() {
    zustand_.dateibereit = false;
    player_.setFileName(QString());
    player_.Close();
}

void FileAdmission::enterOrShowMarker(const QString& path) {
    if (const auto marke = recent_.markeVon(path))
        shown_.setMarker(*marke);
    else
        recent_.eintragen(path);
}

void FileAdmission::Datei_laden() {
    const QString chosen = dialogs_.openFile(dateifilter());
    if (!chosen.isEmpty())
        Datei_pruefen(chosen);
}

QString FileAdmission::dateifilter() const {
    if (!zustand_.kompatibel)
        return kAnyFileFilter;
    // "label (wav, mp3, ...)|*.wav; *.mp3; ...|all files (*.*)|*.*"
    QStringList names;
    QStringList patterns;
    for (const QString& extension : files::acceptedAudioExtensions()) {
        names << extension.mid(1);
        patterns << QLatin1Char('*') + extension;
    }
    return texte_.txt_Dateifilter_Audio + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
           QStringLiteral(")|") + patterns.join(QStringLiteral("; ")) + QLatin1Char('|') +
           texte_.txt_Dateifilter_alle + QStringLiteral("|*.*");
}

void FileAdmission::dateienAbgelegt(const QStringList& paths) {
    if (paths.size() != 1)
        return;
    zustand_.abgelegteDatei = paths.front();
    Datei_pruefen(zustand_.abgelegteDatei);
}

void FileAdmission::Datei1Click() {
    shown_.setCanDelete(zustand_.dateibereit);
    for (int i = 0; i < Zustand::kLetzteAnzahl; ++i) {
        // Every path here is local, as a drive-letter path was: the ending decides.
        const QString& path = zustand_.letzteDateien[i];
        MainDisplay::RecentItem item = shown_.recentItems()[size_t(i)];
        item.enabled = !zustand_.kompatibel || path.isEmpty() ||
                       files::isAcceptedAudioExtension(asciiLower(files::ExtractFileExt(path)));
        shown_.setRecentItem(i, item);
    }
}
