// Opening from the recent list, reopening at start-up, and moving the current file to the trash.
#include "files/RecentFileCommands.h"

#include "files/FileAdmission.h"
#include "files/PathRules.h"
#include "i18n/Texte.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "state/MainDisplay.h"
#include "state/Zustand.h"

RecentFileCommands::RecentFileCommands(Zustand& zustand, MainDisplay& shown, Dialogs& dialogs,
                                       Shell& shell, const Texte& texte, FileAdmission& admission,
                                       std::function<void()> anzeige_auf_0,
                                       std::function<void()> zurMarkierungspringen)
    : zustand_(zustand), shown_(shown), dialogs_(dialogs), shell_(shell), texte_(texte),
      admission_(admission), anzeige_auf_0_(std::move(anzeige_auf_0)),
      zurMarkierungspringen_(std::move(zurMarkierungspringen)) {}

void RecentFileCommands::FileClick(int entry) {
    if (entry < 1 || entry > Zustand::kLetzteAnzahl)
        return;
    admission_.Datei_pruefen(zustand_.letzteDateien[entry - 1]);
    if (zustand_.dateibereit && zustand_.markeladen)
        zurMarkierungspringen_();
}

void RecentFileCommands::letzte_Datei_laden() {
    if (!admission_.Datei_pruefen(zustand_.aktuellesFile)) {
        zustand_.aktuellesFile.clear();
        anzeige_auf_0_();
        return;
    }
    for (int i = 0; i < Zustand::kLetzteAnzahl; ++i) {
        if (zustand_.letzteDateien[i] == zustand_.aktuellesFile)
            shown_.setMarker(zustand_.letzteMarken[i]);
    }
    const auto marke = shown_.marker();
    shown_.setMarkerEntry(marke ? QString::number(*marke) : QString());
    shown_.setFileEntry(zustand_.aktuellesFile);
    admission_.markeAnwenden();
}

void RecentFileCommands::lschen1Click() {
    // The item is enabled only with a file open; a shortcut or a stale menu must not reach here.
    if (!zustand_.dateibereit)
        return;
    // The file asked about is the one that goes, whatever the event loop does while we ask.
    const QString path = shown_.path();
    const QString frage =
        texte_.txt_Frage_Papierkorb + QLatin1Char('"') + path + texte_.txt_Meldung_Papierkorb;
    if (!dialogs_.confirm(frage))
        return;
    const bool moved = shell_.moveToTrash(path);
    anzeige_auf_0_();
    if (!moved)
        dialogs_.showError(files::dateiMeldung(path, texte_.txt_Meldung_nicht_im_Papierkorb));
}
