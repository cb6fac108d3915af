// Each action goes through the file admission, so that opening a dictation from the worklist
// is the same as opening it from the File menu.
#include "worklist/WorklistActions.h"

#include "files/FileAdmission.h"
#include "i18n/Texte.h"
#include "platform/Dialogs.h"
#include "state/Zustand.h"
#include "worklist/Worklist.h"

namespace worklist {

WorklistActions::WorklistActions(Zustand& zustand, Worklist& worklist, FileAdmission& admission,
                                 Dialogs& dialogs, const Texte& texte,
                                 std::function<void()> closeFile, std::function<void()> showList)
    : z_(zustand), worklist_(worklist), admission_(admission), dialogs_(dialogs), texte_(texte),
      closeFile_(std::move(closeFile)), showList_(std::move(showList)) {}

int WorklistActions::marker() const {
    // The claimed dictation's, even while the typist listens to another file meanwhile.
    const QString& claimed = worklist_.current();
    for (int i = 0; i < Zustand::kLetzteAnzahl; ++i)
        if (!claimed.isEmpty() && z_.letzteDateien[size_t(i)] == claimed)
            return z_.letzteMarken[size_t(i)];
    return 0;
}

void WorklistActions::seedMarker(const QString& path, int marker) {
    if (marker <= 0)
        return;
    for (int i = 0; i < Zustand::kLetzteAnzahl; ++i)
        if (z_.letzteDateien[size_t(i)] == path) {
            z_.letzteMarken[size_t(i)] = std::max(z_.letzteMarken[size_t(i)], marker);
            return;
        }
    // A new entry takes the place of the oldest, as an opened file would.
    for (int i = 0; i + 1 < Zustand::kLetzteAnzahl; ++i) {
        z_.letzteDateien[size_t(i)] = z_.letzteDateien[size_t(i + 1)];
        z_.letzteMarken[size_t(i)] = z_.letzteMarken[size_t(i + 1)];
    }
    z_.letzteDateien.back() = path;
    z_.letzteMarken.back() = marker;
}

void WorklistActions::naechstesDiktat() {
    const auto next = worklist_.takeNext();
    if (!next) {
        showList_();
        dialogs_.ShowMessage(texte_.txt_Arbeitsliste_nichts_neu);
        return;
    }
    seedMarker(next->path, next->marker);
    taking_ = next->path;
    const bool opened = admission_.Datei_pruefen(next->path);
    taking_.clear();
    // A dictation that does not open goes back, for a colleague or a better player.
    if (!opened)
        worklist_.handBack(next->path);
}

void WorklistActions::diktatErledigt() {
    const QString path = worklist_.current();
    if (path.isEmpty())
        return;
    const QString now = worklist_.finish(path);
    if (now.isEmpty()) {
        dialogs_.showError(texte_.txt_Arbeitsliste_nicht_erledigt);
        return;
    }
    followMovedFile(path, now);
    if (worklist_.options().openNextAfterDone) {
        naechstesDiktat();
        return;
    }
    closeFile_();
    showList_();
}

void WorklistActions::diktatZurueckgeben() {
    const QString path = worklist_.current();
    if (path.isEmpty())
        return;
    worklist_.handBack(path);
    if (z_.aktuellesFile == path)
        closeFile_();
}

void WorklistActions::followMovedFile(const QString& from, const QString& to) {
    if (from == to)
        return;
    for (QString& entry : z_.letzteDateien)
        if (entry == from)
            entry = to;
    if (z_.aktuellesFile == from)
        z_.aktuellesFile = to;
}

bool WorklistActions::mayOpen(const QString& path) {
    if (path == taking_)
        return true;
    QString holder;
    switch (worklist_.claimOpened(path, &holder)) {
    case OpenedClaim::NotListed:
    case OpenedClaim::Ours:
    case OpenedClaim::Failed: // a read-only share: listening is still allowed
        return true;
    case OpenedClaim::HeldByOther:
        return dialogs_.confirm(texte_.txt_Arbeitsliste_belegt.arg(holder));
    case OpenedClaim::Abandoned:
        if (!dialogs_.confirm(texte_.txt_Arbeitsliste_verlassen.arg(holder).arg(
                worklist_.options().abandonMinutes)))
            return false;
        worklist_.takeOver(path);
        return true;
    }
    return true;
}

} // namespace worklist
