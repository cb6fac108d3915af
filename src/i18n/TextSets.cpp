// The language columns of the text table, one row per slot, in the order the windows show them.
#include "i18n/TextSets.h"

#include "i18n/Texte.h"

#include <array>

namespace {

// A cell that leaves the slot as it is.
constexpr const char* kNotAssigned = nullptr;

struct Row {
    QString Texte::*slot;
    std::array<const char*, 4> values; // indexed by TextSet
};

constexpr const char* kPedalTasterHinweis =
    "Standard: spielt die Datei, wenn die Pedale getreten ist; PAUSE nach Loslassen";
constexpr const char* kPedalSchalterHinweis = "erfordert nochmaliges treten für PAUSE";
constexpr const char* kKompatibelHinweisKurz = "es werden nur wav, mp3 und wma-Dateien abgespielt";
constexpr const char* kUpdateHinweisEnglisch =
    " It can be available an improved program version for the Download, \n"
    "             please uses it the updates - function under Options. ";

constexpr Row kRows[] = {
    // Main window.
    {&Texte::txt_Menue_Datei, {"&Datei", "&Fichier", "&Lima", "&File"}},
    {&Texte::txt_Menue_Oeffnen, {"Ö&ffnen", "&charge", "c&arico", "&load"}},
    {&Texte::txt_Menue_Loeschen, {"&Löschen", "e&ffacement", "&cancellazione", "&delete"}},
    {&Texte::txt_Menue_Bearbeiten, {"&Bearbeiten", "&Travailler", "&Pubblichi", "&Edit"}},
    {&Texte::txt_Menue_Markierung_setzen,
     {"Markierung &setzen", "&placer un marquage", "&al contrassegno", "&to mark"}},
    {&Texte::txt_Menue_Markierung_nutzen,
     {"&Markierung nutzen", "un marquage &appliquer", "&vada contrassegnare", "&go to mark"}},
    {&Texte::txt_Menue_Markierung_loeschen,
     {"Markierung &löschen", "un marquage &supprimer", "contrassegno di &cancellazione",
      "&delete mark"}},
    {&Texte::txt_Menue_Einstellungen, {"&Einstellungen", "&Réglages", "&Opzioni", "&Options"}},
    {&Texte::txt_Menue_Info, {"&Info..", "&Info..", "&Info..", "&Info.."}},
    {&Texte::txt_Gruppe_Datei, {" Datei:  ", " Fichier:  ", " Lima:  ", " File:  "}},
    {&Texte::txt_Name, {"Name:", "Nom:", "Nome:", "Name:"}},
    {&Texte::txt_Status, {"Status", "Status", "Status", "Status"}},
    {&Texte::txt_Markierung, {"Markierung:", "Marquage:", "Contrassegno:", "Mark:"}},
    {&Texte::txt_verkleinern, {"verkleinern", "réduire", "minimizzato", "minimized"}},
    {&Texte::txt_Status_Wiedergabe, {"Wiedergabe", "play", "play", "play"}},
    {&Texte::txt_Status_Pause, {"Pause", "standby", "standby", "standby"}},
    {&Texte::txt_Status_Bereit, {"Bereit", "Prêt", "Pronto", "Ready"}},
    {&Texte::txt_Panel_Verweis, {"  Verweis   ", "  Verweis   ", "  Verweis   ", "  Verweis   "}},
    {&Texte::txt_Panel_Rewind, {"  Rewind (", "  Rewind (", "  Rewind (", "  Rewind ("}},
    {&Texte::txt_Panel_Sekunden, {" sek.)  ", " sek.)  ", " sek.)  ", " sek.)  "}},
    {&Texte::txt_Panel_Stop, {"  Stop   ", "  Stop   ", "  Stop   ", "  Stop   "}},
    {&Texte::txt_Panel_Play, {"  Play   ", "  Play   ", "  Play   ", "  Play   "}},
    {&Texte::txt_Dateifilter_Audio,
     {"akzeptierte Audiodateien", "fichiers audio acceptés", "file audio accettati",
      "accepted audio files"}},
    {&Texte::txt_Dateifilter_alle,
     {"alle Dateien (*.*)", "tous les fichiers (*.*)", "tutti i file (*.*)", "all files (*.*)"}},
    {&Texte::txt_Menue_langsamer, {"Lan&gsamer", "Plus &lent", "Più &lento", "&Slower"}},
    {&Texte::txt_Menue_schneller, {"Sch&neller", "Plus &rapide", "Più &rapido", "&Faster"}},
    {&Texte::txt_Menue_Tempo_normal,
     {"Normales &Tempo", "&Vitesse normale", "Velocità &normale", "&Normal speed"}},
    {&Texte::txt_Tempo_Hinweis,
     {"Wiedergabetempo, die Tonhöhe bleibt gleich", "Vitesse de lecture, la hauteur reste la même",
      "Velocità di riproduzione, il tono resta uguale",
      "Playback speed, the pitch stays the same"}},
    {&Texte::txt_Menue_Ruecksprung_Pause,
     {"&Rücksprung bei Pause", "Re&cul à la pause", "Riavvolgimento alla &pausa",
      "Step &back on pause"}},
    {&Texte::txt_Ruecksprung_Pause_aus, {"&aus", "&désactivé", "&disattivato", "&off"}},
    {&Texte::txt_Ruecksprung_Pause_05, {"0,5 sek.", "0,5 s", "0,5 s", "0.5 s"}},
    {&Texte::txt_Ruecksprung_Pause_10, {"1 sek.", "1 s", "1 s", "1 s"}},
    {&Texte::txt_Ruecksprung_Pause_15, {"1,5 sek.", "1,5 s", "1,5 s", "1.5 s"}},
    {&Texte::txt_Ruecksprung_Pause_20, {"2 sek.", "2 s", "2 s", "2 s"}},

    // Settings window.
    {&Texte::txt_Einstellungen_Titel,
     {"     Einstellungen", "     Options", "     Options", "     Options"}},
    {&Texte::txt_Gruppe_Schnittstelle,
     {"Schnittstelle: ", " Interface: ", " Interface: ", " Interface: "}},
    {&Texte::txt_Gruppe_Ruecksprung, {" Rücksprung: ", " Rebobinage: ", " Rewind: ", " Rewind: "}},
    {&Texte::txt_Ruecksprung_Zeile1,
     {"Hier stellen Sie die Zeit ein, die", "Qui voi chanche il momento ",
      "Here you chanche the Time", "Here you chanche the Time"}},
    {&Texte::txt_Ruecksprung_Zeile2,
     {"zurückgesprungen werden soll.", "di riavvolgere.", "to Rewind.", "to Rewind."}},
    {&Texte::txt_Ruecksprung_Min, {"0 sek.", "0 sec.", "0 sec.", "0 sec."}},
    {&Texte::txt_Ruecksprung_Max, {"10 sek.", "10 sec.", "10 sec.", "10 sec."}},
    {&Texte::txt_Gruppe_Tasten, {" Tastaurkürzel: ", " Hotkey: ", " Hotkey: ", " Hotkey: "}},
    {&Texte::txt_Kopf_Rueck, {"zurück", "Rebob.", "Rewind", "Rewind"}},
    {&Texte::txt_Kopf_Play, {"abspielen", "Jeu", "Play", "Play"}},
    {&Texte::txt_Kopf_Stop, {"Pause", "Arrêt", "Stop", "Stop"}},
    {&Texte::txt_Gruppe_Dateioptionen, {"Datei: ", " Dossier: ", " File: ", " File: "}},
    {&Texte::txt_Wiederladen_Zeile1,
     {"zuletzt bearbeitete Datei", "Le dossier a travaillé au bout", "The file worked on last ",
      "The file worked on last "}},
    {&Texte::txt_Wiederladen_Zeile2,
     {"automatisch wiederöffnen. ", "encore-s´ouvrent automatiquement.",
      "automatically again-open.", "automatically again-open."}},
    {&Texte::txt_Markeladen_Zeile1,
     {"Markierung beim Öffnen", "Repérage en s=ouvrant ", "Marking when opening",
      "Marking when opening"}},
    {&Texte::txt_Markeladen_Zeile2,
     {"automatisch anwenden.", "automatiquement réglé.", "automatically set.",
      "automatically set."}},
    {&Texte::txt_Markespeichern_Zeile1,
     {"Markierung beim Schließen", "Inscription avec le raison-", "Marking with reasoning",
      "Marking with reasoning"}},
    {&Texte::txt_Markespeichern_Zeile2,
     {"automatisch setzen.", "nement automatiquement réglé.", "automatically set.",
      "automatically set."}},
    {&Texte::txt_Gruppe_Update, {" Aktualisieren: ", " Update: ", " Update: ", " Update: "}},
    {&Texte::txt_Update_automatisch,
     {"automatisch", "automatically", "automatically", "automatically"}},
    {&Texte::txt_Update_jetzt, {"jetzt", "now", "now", "now"}},
    {&Texte::txt_Gruppe_Hilfe,
     {" Beschreibung und Hilfe: ", " Description et aide: ", " Description and assistance: ",
      " Description and assistance: "}},
    {&Texte::txt_Gruppe_Pedal,
     {" Pedal-Konfiguration: ", " Pedal-Konfiguration: ", " Pedal-Konfiguration: ",
      " pedals-options: "}},
    {&Texte::txt_Pedal_Zeile1,
     {"Das Play-Pedal wird ", "Das Play-Pedal wird ", "Das Play-Pedal wird ",
      "The play-pedal wird "}},
    {&Texte::txt_Pedal_Zeile2, {"genutzt.", "genutzt.", "genutzt.", "genutzt."}},
    {&Texte::txt_Pedal_Taster, {"als Taster", "als Taster", "als Taster", "als Taster"}},
    {&Texte::txt_Pedal_Taster_Hinweis,
     {kPedalTasterHinweis, kPedalTasterHinweis, kPedalTasterHinweis, kPedalTasterHinweis}},
    {&Texte::txt_Pedal_Schalter, {"als Schalter", "als Schalter", "als Schalter", "as switcher"}},
    {&Texte::txt_Pedal_Schalter_Hinweis,
     {kPedalSchalterHinweis, kPedalSchalterHinweis, kPedalSchalterHinweis, kPedalSchalterHinweis}},
    {&Texte::txt_Kompatibel,
     {"Kompatibilitätsmodus", "Kompatibilitätsmodus", "Kompatibilitätsmodus",
      "Kompatibilitätsmodus"}},
    {&Texte::txt_Kompatibel_Hinweis,
     {"Bei Aktivierung werden nur wav, mp3 und wma-Dateien abgespielt.", kKompatibelHinweisKurz,
      kKompatibelHinweisKurz, kKompatibelHinweisKurz}},

    // Messages and update status.
    {&Texte::txt_Meldung_verschoben,
     {" wurde verschoben oder gelöscht.", kNotAssigned, kNotAssigned, kNotAssigned}},
    {&Texte::txt_Meldung_keine_Sounddatei,
     {"- ist keine unterstützte Sounddatei oder die Datei ist defekt.", kNotAssigned, kNotAssigned,
      kNotAssigned}},
    {&Texte::txt_Meldung_Codec,
     {"- diese Datei wird erst unterstützt, wenn Sie den erforderlichen Codec laden.  \n"
      "           Wenn eine Internetverbindung möglich ist klicken Sie auf Ja,          \n"
      "                                   um den Codec zu laden.                   ",
      kNotAssigned, kNotAssigned, kNotAssigned}},
    {&Texte::txt_Meldung_Papierkorb,
     {"\" in den Papierkorb gelöscht werden?", kNotAssigned, kNotAssigned, kNotAssigned}},
    {&Texte::txt_Frage_Papierkorb, {"Soll ", kNotAssigned, kNotAssigned, kNotAssigned}},
    {&Texte::txt_Meldung_nicht_im_Papierkorb,
     {" konnte nicht in den Papierkorb verschoben werden.",
      " n'a pas pu être déplacé dans la corbeille.",
      " non è stato possibile spostarlo nel cestino.", " could not be moved to the trash."}},
    {&Texte::txt_Meldung_keine_Lautstaerke,
     {"Die Lautstärke-Steuerung wurde leider nicht gefunden.", "Not found Volume control.",
      "Not found Volume control.", "Not found Volume control."}},
    {&Texte::txt_Meldung_keine_Schnittstelle,
     {"Es konnte keine Schnittstelle gefunden werden.", "No interface could be found.",
      "No interface could be found.", "No interface could be found."}},
    {&Texte::txt_Meldung_kein_Soundserver,
     {"Kein Soundserver hat geantwortet, daher wird das Diktat ohne Ton abgespielt. "
      "Sobald PulseAudio oder PipeWire läuft, spielt Play mit Ton.",
      "Aucun serveur de son n'a répondu : la dictée sera lue sans son. "
      "Dès que PulseAudio ou PipeWire fonctionne, Play joue avec le son.",
      "Nessun server audio ha risposto, quindi la dettatura viene riprodotta senza suono. "
      "Appena PulseAudio o PipeWire è in funzione, Play riproduce con l'audio.",
      "No sound server answered, so the dictation plays silently. "
      "Once PulseAudio or PipeWire runs, Play plays with sound."}},
    {&Texte::txt_Meldung_keine_systemweiten_Tasten,
     {"Systemweite Tasten sind auf diesem Desktop nicht verfügbar.",
      "Les touches globales ne sont pas disponibles sur ce bureau.",
      "I tasti globali non sono disponibili su questo desktop.",
      "System-wide keys are not available on this desktop."}},
    {&Texte::txt_Meldung_Update_Hinweis,
     {" Es kann eine verbesserte Programmversion für den Download bereitstehen, \n"
      "             bitte nutzen sie die Update - Funktion unter Einstellungen. ",
      kUpdateHinweisEnglisch, kUpdateHinweisEnglisch, kUpdateHinweisEnglisch}},
    {&Texte::txt_Meldung_Win98,
     {" Dies ist die  letzte Version  unter\n"
      " MS Windows98, weitere Updates\n"
      "     nur unter MS windowsXP.",
      kNotAssigned, kNotAssigned, kNotAssigned}},
    {&Texte::txt_Update_Verbindung,
     {"  Verbindung mit dem Server...", "  Connecting to Server...", "  Connecting to Server...",
      "  Connecting to Server..."}},
    {&Texte::txt_Update_Suche,
     {"   suche neue Version...", "   Checking for newer versions...",
      "   Checking for newer versions...", "   Checking for newer versions..."}},
    {&Texte::txt_Update_keine_Verbindung,
     {" ...keine Verbindung zum Server möglich",
      " ...Failed to connect probably a internet problem",
      " ...Failed to connect probably a internet problem",
      " ...Failed to connect probably a internet problem"}},
    {&Texte::txt_Update_keine_neue_Version,
     {"    keine neue Version gefunden.", "     no new version found.",
      "     no new version found.", "     no new version found."}},
    {&Texte::txt_Update_gefunden,
     {"Neue Version gefunden - bitte warten", "     Update succeseful", "     Update succeseful",
      "     Update succeseful"}},
    {&Texte::txt_Update_nicht_alle,
     {"Es konnten nicht alle Dateien geladen werden.", "All files could not be downloaded.",
      "All files could not be downloaded.", "All files could not be downloaded."}},
    {&Texte::txt_Update_neue_Version_vorhanden,
     {"Eine neuere Version von Horchwerk ist verfügbar. Dieses Programm aktualisiert sich nicht "
      "selbst: Bitte installieren Sie die neue Version über die Paketverwaltung oder von der "
      "Internetseite.",
      "Une version plus récente de Horchwerk est disponible. Ce programme ne se met pas à jour "
      "lui-même : veuillez installer la nouvelle version avec le gestionnaire de paquets ou "
      "depuis le site Internet.",
      "È disponibile una versione più recente di Horchwerk. Questo programma non si aggiorna da "
      "solo: installare la nuova versione con il gestore dei pacchetti o dal sito Internet.",
      "A newer version of Horchwerk is available. This program does not update itself: please "
      "install the new version with the package manager or from the web site."}},

    // Files the engine refuses or plays only in part.
    {&Texte::txt_Meldung_Dateiart_nicht_abspielbar,
     {"- Dateien dieser Art spielt Horchwerk nicht ab. Die geöffnete Datei bleibt geöffnet.",
      "- Horchwerk ne lit pas les fichiers de ce type. Le fichier ouvert reste ouvert.",
      "- Horchwerk non riproduce file di questo tipo. Il file aperto resta aperto.",
      "- Horchwerk does not play files of this kind. The open file stays open."}},
    {&Texte::txt_Meldung_nur_bis_Sekunde,
     {"Die Datei ist ab Sekunde %1 nicht lesbar; sie wird nur bis dorthin abgespielt.",
      "Le fichier n'est pas lisible à partir de la seconde %1 ; il n'est lu que jusque-là.",
      "Il file non è leggibile dal secondo %1; viene riprodotto solo fino a quel punto.",
      "The file cannot be read from second %1 on; it is played only up to there."}},
    // Keys and typing on Wayland desktops.
    {&Texte::txt_Meldung_Verweis_nicht_tippbar,
     {"Der Desktop erlaubt Horchwerk nicht, zu tippen: Der Verweis wird bis zum nächsten Start "
      "nicht geschrieben.",
      "Le bureau n'autorise pas Horchwerk à taper : la référence ne sera pas écrite jusqu'au "
      "prochain démarrage.",
      "Il desktop non permette a Horchwerk di digitare: il riferimento non verrà scritto fino al "
      "prossimo avvio.",
      "The desktop does not let Horchwerk type: the reference is not written until the next "
      "start."}},
    {&Texte::txt_Tasten_Weg_X11, {"Tasten: X11", "Touches : X11", "Tasti: X11", "Keys: X11"}},
    {&Texte::txt_Tasten_Weg_Portale,
     {"Tasten: Desktop-Portale (Wayland)", "Touches : portails du bureau (Wayland)",
      "Tasti: portali del desktop (Wayland)", "Keys: desktop portals (Wayland)"}},
    {&Texte::txt_Tasten_Desktop_gewaehlt,
     {"Der Desktop hat %1 gewählt.", "Le bureau a choisi %1.", "Il desktop ha scelto %1.",
      "The desktop chose %1."}},
    {&Texte::txt_Tasten_ohne_Portal,
     {"Dieser Desktop vergibt keine systemweiten Tasten an Programme.",
      "Ce bureau n'attribue pas de touches globales aux programmes.",
      "Questo desktop non assegna tasti globali ai programmi.",
      "This desktop gives no system-wide keys to programs."}},
    {&Texte::txt_Tasten_GNOME_anbieten,
     {"Als GNOME-Tastenkürzel eintragen", "Ajouter comme raccourcis GNOME",
      "Aggiungi come scorciatoie GNOME", "Add as GNOME shortcuts"}},
    {&Texte::txt_Tasten_GNOME_eingetragen,
     {"Die vier Tasten sind als GNOME-Tastenkürzel eingetragen.",
      "Les quatre touches sont ajoutées comme raccourcis GNOME.",
      "I quattro tasti sono stati aggiunti come scorciatoie GNOME.",
      "The four keys are added as GNOME shortcuts."}},
    {&Texte::txt_Tasten_GNOME_Fehler,
     {"Die GNOME-Tastenkürzel konnten nicht eingetragen werden.",
      "Les raccourcis GNOME n'ont pas pu être ajoutés.",
      "Non è stato possibile aggiungere le scorciatoie GNOME.",
      "The GNOME shortcuts could not be added."}},
    // Messages of the port, the settings file, the USB pedal search, the update check and the
    // sound server.
    {&Texte::txt_Meldung_Schnittstelle_nicht_offen,
     {"Die Schnittstelle %1 konnte nicht geöffnet werden. Das Gerät fehlt, ein anderes Programm "
      "benutzt es, oder Ihnen fehlt die Berechtigung dafür (Gruppe \"dialout\").",
      "Le port %1 n'a pas pu être ouvert. L'appareil est absent, un autre programme l'utilise, "
      "ou vous n'avez pas l'autorisation d'y accéder (groupe « dialout »).",
      "Non è stato possibile aprire la porta %1. Il dispositivo manca, un altro programma la sta "
      "usando oppure manca l'autorizzazione per usarla (gruppo \"dialout\").",
      "The port %1 could not be opened. The device is missing, another program is using it, or "
      "you lack the permission for it (group \"dialout\")."}},
    {&Texte::txt_Meldung_Einstellungen_unlesbar,
     {"Einige gespeicherte Einstellungen waren nicht lesbar und wurden durch die Vorgaben "
      "ersetzt.",
      "Certains réglages enregistrés étaient illisibles et ont été remplacés par les valeurs par "
      "défaut.",
      "Alcune impostazioni salvate non erano leggibili e sono state sostituite dai valori "
      "predefiniti.",
      "Some stored settings could not be read and were replaced by their defaults."}},
    {&Texte::txt_Meldung_Einstellungen_Kopie,
     {"Die Datei, wie sie war: ", "Le fichier tel qu'il était : ", "Il file com'era: ",
      "The file as it was: "}},
    {&Texte::txt_Meldung_Einstellungen_nicht_gespeichert,
     {"Die Einstellungen konnten nicht gespeichert werden (Datenträger voll oder "
      "schreibgeschützt). Die zuletzt gespeicherten bleiben erhalten.",
      "Les réglages n'ont pas pu être enregistrés (disque plein ou protégé en écriture). Les "
      "derniers réglages enregistrés sont conservés.",
      "Non è stato possibile salvare le impostazioni (disco pieno o protetto da scrittura). "
      "Restano le ultime impostazioni salvate.",
      "The settings could not be saved (disk full or read-only). The last saved settings are "
      "kept."}},
    {&Texte::txt_Pedal_USB_gefunden,
     {"USB-Fußpedal gefunden: %1 (%2).", "Pédale USB trouvée : %1 (%2).",
      "Pedale USB trovato: %1 (%2).", "USB foot pedal found: %1 (%2)."}},
    {&Texte::txt_Pedal_USB_keine_Berechtigung,
     {"USB-Fußpedal %1 (%2) gefunden, aber Sie dürfen es nicht lesen: Die udev-Regel für "
      "Fußpedale fehlt (siehe README, \"USB foot pedals\").",
      "Pédale USB %1 (%2) trouvée, mais vous n'avez pas le droit de la lire : la règle udev "
      "pour les pédales manque (voir le README, « USB foot pedals »).",
      "Pedale USB %1 (%2) trovato, ma non si ha il permesso di leggerlo: manca la regola udev "
      "per i pedali (vedere il README, \"USB foot pedals\").",
      "USB foot pedal %1 (%2) found, but you may not read it: the udev rule for foot pedals is "
      "missing (see the README, \"USB foot pedals\")."}},
    {&Texte::txt_Pedal_USB_nicht_zu_oeffnen,
     {"USB-Fußpedal %1 (%2) gefunden, aber es lässt sich nicht öffnen.",
      "Pédale USB %1 (%2) trouvée, mais elle ne peut pas être ouverte.",
      "Pedale USB %1 (%2) trovato, ma non è possibile aprirlo.",
      "USB foot pedal %1 (%2) found, but it cannot be opened."}},
    {&Texte::txt_Update_nicht_echt,
     {"Das Update konnte nicht als echt bestätigt werden und wurde nicht installiert. Die "
      "geladenen Dateien wurden gelöscht.",
      "La mise à jour n'a pas pu être authentifiée et n'a pas été installée. Les fichiers "
      "téléchargés ont été supprimés.",
      "Non è stato possibile verificare l'aggiornamento, che non è stato installato. I file "
      "scaricati sono stati eliminati.",
      "The update could not be verified and was not installed. The downloaded files have been "
      "deleted."}},
    {&Texte::txt_Meldung_Soundserver_verloren,
     {"Der Soundserver antwortet nicht mehr, daher wurde die Wiedergabe angehalten. Sobald "
      "PulseAudio oder PipeWire wieder läuft, spielt Play an derselben Stelle weiter.",
      "Le serveur de son ne répond plus : la lecture a été arrêtée. Dès que PulseAudio ou "
      "PipeWire fonctionne à nouveau, Play reprend au même endroit.",
      "Il server audio non risponde più, quindi la riproduzione è stata fermata. Appena "
      "PulseAudio o PipeWire funziona di nuovo, Play riprende dallo stesso punto.",
      "The sound server stopped answering, so playback was paused. Once PulseAudio or PipeWire "
      "runs again, Play goes on from the same place."}},
    {&Texte::txt_Status_kein_Soundserver,
     {"Pause (kein Ton)", "standby (pas de son)", "standby (senza audio)", "standby (no sound)"}},
    {&Texte::txt_Gruppe_Verweis,
     {" Verweis (F5): ", " Référence (F5): ", " Riferimento (F5): ", " Reference (F5): "}},
    {&Texte::txt_Verweis_Versatz,
     {"Versatz dieser Datei:", "Décalage de ce fichier:", "Scostamento di questo file:",
      "Offset of this file:"}},
};

} // namespace

TextSet textSetFor(const QString& sprache) {
    if (sprache == QStringLiteral("Deutsch"))
        return TextSet::German;
    if (sprache == QStringLiteral("Französi"))
        return TextSet::French;
    if (sprache == QStringLiteral("Italieni"))
        return TextSet::Italian;
    return TextSet::English;
}

void assignTextSet(Texte& texte, TextSet set) {
    for (const Row& row : kRows) {
        if (const char* value = row.values[static_cast<size_t>(set)]; value != kNotAssigned)
            texte.*row.slot = QString::fromUtf8(value);
    }
}
