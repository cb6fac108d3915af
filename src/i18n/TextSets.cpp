// The language columns of the text table, one row per slot, in the order the windows show them.
#include "i18n/TextSets.h"

#include "i18n/Texte.h"

#include <array>

namespace {

// A cell that leaves the slot as it is.
constexpr const char* kNotAssigned = nullptr;

// One row of the text table: the Texte member it fills and one UTF-8 string per text set. A row
// names its slot through a pointer to member, so a single loop in assignTextSet can write any
// QString field of a Texte object without knowing its name. Adding a text means adding a QString
// member to Texte and one row here. A slot with no row is never written by assignTextSet and keeps
// whatever value it had.
struct Row {
    // Pointer to a QString data member of Texte, applied to a real object with texte.*row.slot.
    // Every row must point to a QString member, because the assignment in assignTextSet stores a
    // QString. If two rows named the same slot, both would be written in table order and the later
    // row's text would stay.
    QString Texte::*slot;
    // Cells are written in the order German, French, Italian, English: for example "&Datei",
    // "&Fichier", "&File", "&File". assignTextSet picks the cell at static_cast<size_t>(set), so
    // the cell order must match the enum's numeric values. The value must also be below 4, the
    // array's size, because operator[] on std::array does no bounds check. A null cell
    // (kNotAssigned) means "leave the slot alone", not "make it empty".
    std::array<const char*, 4> values; // indexed by TextSet
};

// The table, in the order the windows show the texts; assignTextSet applies the rows in this
// order. Cells are copied unchanged, so leading and trailing spaces, & mnemonic markers, "\n" line
// breaks, %1 and %2 placeholders and '|' separators reach the slot exactly as written here. Cells
// packed with '|' keep the same number of fields in every language: eight for
// txt_Arbeitsliste_Spalten, five for txt_Arbeitsliste_Zustaende, four for txt_Arbeitsliste_Filter.
// Keep that count when editing one language. txt_Meldung_Win98 is the only row shown with null
// cells, so it is written only for German.
constexpr Row kRows[] = {
    // Main window.
    {&Texte::txt_Menue_Datei, {"&Datei", "&Fichier", "&File", "&File"}},
    {&Texte::txt_Menue_Oeffnen, {"Ö&ffnen", "&Ouvrir", "&Apri", "&Open"}},
    {&Texte::txt_Menue_Loeschen, {"&Löschen", "&Supprimer", "&Elimina", "&Delete"}},
    {&Texte::txt_Menue_Bearbeiten, {"&Bearbeiten", "&Édition", "&Modifica", "&Edit"}},
    {&Texte::txt_Menue_Markierung_setzen,
     {"Markierung &setzen", "&Placer le repère", "Imposta &contrassegno", "Set &marker"}},
    {&Texte::txt_Menue_Markierung_nutzen,
     {"&Markierung nutzen", "&Aller au repère", "&Vai al contrassegno", "&Go to marker"}},
    {&Texte::txt_Menue_Markierung_loeschen,
     {"Markierung &löschen", "&Supprimer le repère", "&Elimina contrassegno", "&Delete marker"}},
    {&Texte::txt_Menue_Einstellungen, {"&Einstellungen", "&Réglages", "&Opzioni", "&Options"}},
    {&Texte::txt_Menue_Info, {"&Info...", "&Info...", "&Info...", "&Info..."}},
    {&Texte::txt_Gruppe_Datei, {" Datei:  ", " Fichier :  ", " File:  ", " File:  "}},
    {&Texte::txt_Name, {"Name:", "Nom :", "Nome:", "Name:"}},
    {&Texte::txt_Status, {"Status", "État", "Stato", "Status"}},
    {&Texte::txt_Markierung, {"Markierung:", "Repère :", "Contrassegno:", "Marker:"}},
    {&Texte::txt_verkleinern, {"verkleinern", "réduire", "riduci", "shrink"}},
    {&Texte::txt_Status_Wiedergabe, {"Wiedergabe", "Lecture", "Riproduzione", "Playing"}},
    {&Texte::txt_Status_Pause, {"Pause", "Pause", "Pausa", "Paused"}},
    {&Texte::txt_Status_Bereit, {"Bereit", "Prêt", "Pronto", "Ready"}},
    {&Texte::txt_Panel_Verweis, {"  Verweis   ", "  Verweis   ", "  Verweis   ", "  Verweis   "}},
    {&Texte::txt_Panel_Rewind, {"  Rewind (", "  Rewind (", "  Rewind (", "  Rewind ("}},
    {&Texte::txt_Panel_Sekunden, {" sek.)  ", " sek.)  ", " sek.)  ", " sek.)  "}},
    {&Texte::txt_Panel_Stop, {"  Stop   ", "  Stop   ", "  Stop   ", "  Stop   "}},
    {&Texte::txt_Panel_Play, {"  Play   ", "  Play   ", "  Play   ", "  Play   "}},
    {&Texte::txt_Panel_Naechstes,
     {"  Nächstes   ", "  Suivante   ", "  Successiva   ", "  Next   "}},
    {&Texte::txt_Panel_Erledigt,
     {"  Erledigt   ", "  Terminée   ", "  Completata   ", "  Done   "}},
    {&Texte::txt_Panel_Zurueckgeben,
     {"  Zurückgeben   ", "  Rendre   ", "  Restituire   ", "  Hand back   "}},
    {&Texte::txt_Dateifilter_Audio,
     {"akzeptierte Audiodateien", "fichiers audio acceptés", "file audio accettati",
      "accepted audio files"}},
    {&Texte::txt_Dateifilter_alle,
     {"alle Dateien (*.*)", "tous les fichiers (*.*)", "tutti i file (*.*)", "all files (*.*)"}},
    // Worklist.
    {&Texte::txt_Menue_Arbeitsliste,
     {"&Arbeitsliste", "&Liste de travail", "&Lista di lavoro", "&Worklist"}},
    {&Texte::txt_Menue_Naechstes_Diktat,
     {"&Nächstes Diktat", "Dictée &suivante", "Dettatura &successiva", "&Next dictation"}},
    {&Texte::txt_Menue_Diktat_erledigt, {"&Erledigt", "&Terminée", "&Completata", "&Done"}},
    {&Texte::txt_Menue_Diktat_zurueckgeben,
     {"&Zurückgeben", "&Rendre", "&Restituire", "&Hand back"}},
    {&Texte::txt_Menue_Arbeitsliste_zeigen,
     {"Liste &zeigen...", "&Afficher la liste...", "&Mostra lista...", "&Show list..."}},
    {&Texte::txt_Arbeitsliste_Spalten,
     {"Name|Länge|Eingang|Autor|Titel|Priorität|Zustand|Markierung",
      "Nom|Durée|Arrivée|Auteur|Titre|Priorité|État|Marquage",
      "Nome|Durata|Arrivo|Autore|Titolo|Priorità|Stato|Contrassegno",
      "Name|Length|Arrival|Author|Title|Priority|State|Mark"}},
    {&Texte::txt_Arbeitsliste_Zustaende,
     {"neu|begonnen: %1|verlassen: %1|erledigt|begonnen: ich",
      "nouvelle|commencée : %1|abandonnée : %1|terminée|commencée : moi",
      "nuova|iniziata: %1|abbandonata: %1|completata|iniziata: io",
      "new|begun: %1|abandoned: %1|done|begun: me"}},
    {&Texte::txt_Arbeitsliste_Filter,
     {"Alle|Neu|Begonnen|Erledigt", "Toutes|Nouvelles|Commencées|Terminées",
      "Tutte|Nuove|Iniziate|Completate", "All|New|Begun|Done"}},
    {&Texte::txt_Arbeitsliste_Knoepfe,
     {"Ordner hinzufügen...|Ordner entfernen|Dringend",
      "Ajouter un dossier...|Retirer le dossier|Urgent",
      "Aggiungi cartella...|Rimuovi cartella|Urgente", "Add folder...|Remove folder|Urgent"}},
    {&Texte::txt_Arbeitsliste_Ordner_fehlt,
     {"Nicht erreichbar: %1", "Inaccessible : %1", "Non raggiungibile: %1", "Unavailable: %1"}},
    {&Texte::txt_Arbeitsliste_Ordner_gesperrt,
     {"Kein Zugriff: %1", "Accès refusé : %1", "Accesso negato: %1", "No access: %1"}},
    {&Texte::txt_Arbeitsliste_nichts_neu,
     {"Kein neues Diktat in der Arbeitsliste.", "Aucune nouvelle dictée dans la liste.",
      "Nessuna nuova dettatura nella lista.", "No new dictation in the worklist."}},
    {&Texte::txt_Arbeitsliste_belegt,
     {"%1 hat dieses Diktat begonnen. Trotzdem zum Anhören öffnen?",
      "%1 a commencé cette dictée. L'ouvrir quand même pour l'écouter ?",
      "%1 ha iniziato questa dettatura. Aprirla comunque per ascoltarla?",
      "%1 has begun this dictation. Open it anyway, to listen only?"}},
    {&Texte::txt_Arbeitsliste_verlassen,
     {"%1 hat dieses Diktat begonnen, aber seit über %2 Minuten nicht mehr bearbeitet. "
      "Übernehmen?",
      "%1 a commencé cette dictée mais n'y a plus travaillé depuis plus de %2 minutes. "
      "La reprendre ?",
      "%1 ha iniziato questa dettatura ma non ci lavora da oltre %2 minuti. Riprenderla?",
      "%1 began this dictation but has not worked on it for over %2 minutes. Take it over?"}},
    {&Texte::txt_Arbeitsliste_nicht_erledigt,
     {"Das Diktat konnte nicht als erledigt vermerkt werden: der Ordner ist nicht erreichbar "
      "oder nicht beschreibbar. Es bleibt Ihnen.",
      "La dictée n'a pas pu être marquée terminée : le dossier est inaccessible ou protégé en "
      "écriture. Elle vous reste.",
      "Non è stato possibile segnare la dettatura come completata: la cartella non è "
      "raggiungibile o non è scrivibile. Resta a lei.",
      "The dictation could not be marked done: the folder is unavailable or cannot be written. "
      "It stays yours."}},
    {&Texte::txt_Gruppe_Arbeitsliste,
     {" Arbeitsliste: ", " Liste de travail : ", " Lista di lavoro: ", " Worklist: "}},
    {&Texte::txt_Arbeitsliste_Ordner_Knoepfe,
     {"Ordner hinzufügen...|Ordner entfernen", "Ajouter un dossier...|Retirer le dossier",
      "Aggiungi cartella...|Rimuovi cartella", "Add folder...|Remove folder"}},
    {&Texte::txt_Arbeitsliste_Erledigt_verschieben,
     {"Erledigte in den Unterordner „Erledigt“ verschieben",
      "Déplacer les dictées terminées dans le sous-dossier « Erledigt »",
      "Spostare le dettature completate nella sottocartella «Erledigt»",
      "Move done dictations into the subfolder \"Erledigt\""}},
    {&Texte::txt_Arbeitsliste_danach_naechstes,
     {"Danach das nächste neue Diktat öffnen", "Ensuite, ouvrir la prochaine nouvelle dictée",
      "Poi aprire la prossima nuova dettatura", "Then open the next new dictation"}},
    {&Texte::txt_Arbeitsliste_verlassen_nach,
     {"Verlassen nach:", "Abandonnée après :", "Abbandonata dopo:", "Abandoned after:"}},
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
    {&Texte::txt_Ruecksprung_Pause_05, {"0,5 Sek.", "0,5 s", "0,5 s", "0.5 s"}},
    {&Texte::txt_Ruecksprung_Pause_10, {"1 Sek.", "1 s", "1 s", "1 s"}},
    {&Texte::txt_Ruecksprung_Pause_15, {"1,5 Sek.", "1,5 s", "1,5 s", "1.5 s"}},
    {&Texte::txt_Ruecksprung_Pause_20, {"2 Sek.", "2 s", "2 s", "2 s"}},
    {&Texte::txt_Menue_Klang, {"&Klang", "&Son", "&Suono", "&Clarity"}},
    {&Texte::txt_Klang_alle, {"&Alles an", "&Tout activer", "&Tutto attivo", "&All on"}},
    {&Texte::txt_Klang_Sprachpegel,
     {"&Sprachpegel", "&Niveau de la voix", "&Livello della voce", "&Speech level"}},
    {&Texte::txt_Klang_Rauschminderung,
     {"&Rauschminderung", "&Réduction du bruit", "&Riduzione del rumore", "&Noise reduction"}},
    {&Texte::txt_Klang_Tiefensperre,
     {"&Tiefensperre", "&Coupe-bas", "&Taglio dei bassi", "&Low cut"}},
    {&Texte::txt_Klang_beide,
     {"&Beide Kanäle", "&Deux canaux", "&Entrambi i canali", "&Both channels"}},
    {&Texte::txt_Klang_links, {"Nur &links", "&Gauche seulement", "Solo &sinistro", "&Left only"}},
    {&Texte::txt_Klang_rechts, {"Nur r&echts", "&Droite seulement", "Solo &destro", "&Right only"}},

    // Settings window.
    {&Texte::txt_Einstellungen_Titel,
     {"     Einstellungen", "     Réglages", "     Opzioni", "     Options"}},
    {&Texte::txt_Gruppe_Schnittstelle,
     {"Schnittstelle: ", " Interface : ", " Interfaccia: ", " Interface: "}},
    {&Texte::txt_Gruppe_Ruecksprung,
     {" Rücksprung: ", " Retour en arrière : ", " Riavvolgimento: ", " Rewind: "}},
    {&Texte::txt_Ruecksprung_Zeile1,
     {"Hier stellen Sie die Zeit ein, die", "Réglez ici de combien de temps",
      "Qui si imposta di quanto tempo", "Here you set how far playback"}},
    {&Texte::txt_Ruecksprung_Zeile2,
     {"zurückgesprungen werden soll.", "la lecture doit reculer.", "tornare indietro.",
      "jumps back."}},
    {&Texte::txt_Ruecksprung_Min, {"0 Sek.", "0 s", "0 s", "0 s"}},
    {&Texte::txt_Ruecksprung_Max, {"10 Sek.", "10 s", "10 s", "10 s"}},
    {&Texte::txt_Gruppe_Tasten,
     {" Tastenkürzel: ", " Raccourcis : ", " Scorciatoie: ", " Hotkeys: "}},
    {&Texte::txt_Kopf_Rueck, {"zurück", "Retour", "Indietro", "Rewind"}},
    {&Texte::txt_Kopf_Play, {"abspielen", "Lecture", "Riproduci", "Play"}},
    {&Texte::txt_Kopf_Stop, {"Pause", "Pause", "Pausa", "Pause"}},
    {&Texte::txt_Gruppe_Dateioptionen, {"Datei: ", " Fichier : ", " File: ", " File: "}},
    {&Texte::txt_Wiederladen_Zeile1,
     {"zuletzt bearbeitete Datei", "Rouvrir automatiquement", "Riapri automaticamente",
      "Reopen the last edited file"}},
    {&Texte::txt_Wiederladen_Zeile2,
     {"automatisch wieder öffnen. ", "le dernier fichier traité.", "l'ultimo file modificato.",
      "automatically."}},
    {&Texte::txt_Markeladen_Zeile1,
     {"Markierung beim Öffnen", "À l'ouverture, aller", "In apertura, andare",
      "On opening, go to the"}},
    {&Texte::txt_Markeladen_Zeile2,
     {"automatisch anwenden.", "automatiquement au repère.", "al contrassegno.",
      "marker automatically."}},
    {&Texte::txt_Markespeichern_Zeile1,
     {"Markierung beim Schließen", "À la fermeture, placer", "In chiusura, impostare",
      "On closing, set the"}},
    {&Texte::txt_Markespeichern_Zeile2,
     {"automatisch setzen.", "automatiquement le repère.", "il contrassegno.",
      "marker automatically."}},
    {&Texte::txt_Gruppe_Update,
     {" Aktualisieren: ", " Mise à jour : ", " Aggiornamento: ", " Update: "}},
    {&Texte::txt_Update_automatisch, {"automatisch", "automatique", "automatico", "automatically"}},
    {&Texte::txt_Update_jetzt, {"jetzt", "maintenant", "adesso", "now"}},
    {&Texte::txt_Gruppe_Hilfe,
     {" Beschreibung und Hilfe: ", " Description et aide : ", " Descrizione e aiuto: ",
      " Description and help: "}},
    {&Texte::txt_Gruppe_Pedal,
     {" Pedal-Konfiguration: ", " Réglage de la pédale : ", " Configurazione del pedale: ",
      " Pedal options: "}},
    // One sentence: the first line, the chosen way, the second line.
    {&Texte::txt_Pedal_Zeile1,
     {"Das Play-Pedal wird ", "La pédale Play sert ", "Il pedale Play si usa ",
      "The play pedal is used "}},
    {&Texte::txt_Pedal_Zeile2,
     {"genutzt.", "pour la lecture.", "per la riproduzione.", "for playback."}},
    {&Texte::txt_Pedal_Taster,
     {"als Taster", "de bouton-poussoir", "come pulsante", "as a push button"}},
    {&Texte::txt_Pedal_Taster_Hinweis,
     {"Standard: spielt die Datei, solange das Pedal getreten ist; PAUSE nach dem Loslassen",
      "Par défaut : lit le fichier tant que la pédale est enfoncée ; PAUSE au relâchement",
      "Predefinito: riproduce il file finché il pedale è premuto; PAUSA al rilascio",
      "Default: plays the file while the pedal is held down; PAUSE on release"}},
    {&Texte::txt_Pedal_Schalter,
     {"als Schalter", "d'interrupteur", "come interruttore", "as a switch"}},
    {&Texte::txt_Pedal_Schalter_Hinweis,
     {"erfordert nochmaliges Treten für PAUSE", "appuyer une seconde fois pour la PAUSE",
      "premere una seconda volta per la PAUSA", "press again to PAUSE"}},
    {&Texte::txt_Kompatibel,
     {"Kompatibilitätsmodus", "Mode de compatibilité", "Modalità di compatibilità",
      "Compatibility mode"}},
    {&Texte::txt_Kompatibel_Hinweis,
     {"Bei Aktivierung werden nur Audiodateien der bekannten Arten abgespielt.",
      "Une fois activé, seuls les fichiers audio des types connus sont lus.",
      "Se attivato, vengono riprodotti solo i file audio dei tipi noti.",
      "When on, only audio files of the known kinds are played."}},

    {&Texte::txt_Sprache, {"Sprache", "Langue", "Lingua", "Language"}},
    {&Texte::txt_Sprache_automatisch, {"Automatisch", "Automatique", "Automatica", "Automatic"}},

    // Messages and update status.
    {&Texte::txt_Meldung_verschoben,
     {" wurde verschoben oder gelöscht.", " a été déplacé ou supprimé.",
      " è stato spostato o eliminato.", " was moved or deleted."}},
    {&Texte::txt_Meldung_keine_Sounddatei,
     {"- ist keine unterstützte Sounddatei oder die Datei ist defekt.",
      "- n'est pas un fichier son pris en charge, ou le fichier est endommagé.",
      "- non è un file audio supportato, oppure il file è danneggiato.",
      "- is not a supported sound file, or the file is damaged."}},
    {&Texte::txt_Meldung_Codec,
     {"- diese Datei wird erst unterstützt, wenn Sie den erforderlichen Codec laden.  \n"
      "           Wenn eine Internetverbindung möglich ist, klicken Sie auf Ja,          \n"
      "                                   um den Codec zu laden.                   ",
      "- ce fichier ne sera pris en charge qu'une fois le codec nécessaire chargé.\n"
      "Si une connexion à Internet est possible, cliquez sur Oui pour charger le codec.",
      "- questo file sarà supportato solo dopo aver caricato il codec necessario.\n"
      "Se è possibile collegarsi a Internet, fare clic su Sì per caricare il codec.",
      "- this file is supported only once you load the codec it needs.\n"
      "If you can connect to the Internet, click Yes to load the codec."}},
    {&Texte::txt_Meldung_Papierkorb,
     {"\" in den Papierkorb gelöscht werden?", "\" dans la corbeille ?", "\" nel cestino?",
      "\" to the trash?"}},
    {&Texte::txt_Frage_Papierkorb, {"Soll ", "Déplacer ", "Spostare ", "Move "}},
    {&Texte::txt_Meldung_nicht_im_Papierkorb,
     {" konnte nicht in den Papierkorb verschoben werden.",
      " n'a pas pu être déplacé dans la corbeille.",
      " non è stato possibile spostarlo nel cestino.", " could not be moved to the trash."}},
    {&Texte::txt_Meldung_keine_Lautstaerke,
     {"Die Lautstärke-Steuerung wurde leider nicht gefunden.",
      "La commande du volume est introuvable.", "Il controllo del volume non è stato trovato.",
      "The volume control could not be found."}},
    {&Texte::txt_Meldung_keine_Schnittstelle,
     {"Es konnte keine Schnittstelle gefunden werden.", "Aucune interface n'a été trouvée.",
      "Non è stata trovata alcuna interfaccia.", "No interface could be found."}},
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
     {" Es kann eine verbesserte Programmversion zum Download bereitstehen, \n"
      "             bitte nutzen Sie die Update-Funktion unter Einstellungen. ",
      " Une version améliorée du programme est peut-être disponible, \n"
      "             utilisez la mise à jour dans les Réglages. ",
      " Una versione migliorata del programma potrebbe essere disponibile, \n"
      "             usare l'aggiornamento nelle Opzioni. ",
      " An improved version of the program may be available for download, \n"
      "             please use the update function under Options. "}},
    {&Texte::txt_Meldung_Win98,
     {" Dies ist die  letzte Version  unter\n"
      " MS Windows 98, weitere Updates\n"
      "     nur unter MS Windows XP.",
      kNotAssigned, kNotAssigned, kNotAssigned}},
    {&Texte::txt_Update_Verbindung,
     {"  Verbindung mit dem Server...", "  Connexion au serveur...", "  Connessione al server...",
      "  Connecting to the server..."}},
    {&Texte::txt_Update_Suche,
     {"   Suche nach einer neuen Version...", "   Recherche d'une nouvelle version...",
      "   Ricerca di una nuova versione...", "   Checking for a newer version..."}},
    {&Texte::txt_Update_keine_Verbindung,
     {" ...keine Verbindung zum Server möglich", " ...connexion au serveur impossible",
      " ...impossibile collegarsi al server", " ...could not connect to the server"}},
    {&Texte::txt_Update_keine_neue_Version,
     {"    keine neue Version gefunden.", "     aucune nouvelle version trouvée.",
      "     nessuna nuova versione trovata.", "     no new version found."}},
    {&Texte::txt_Update_gefunden,
     {"Neue Version gefunden - bitte warten", "Nouvelle version trouvée - veuillez patienter",
      "Nuova versione trovata - attendere", "New version found - please wait"}},
    {&Texte::txt_Update_nicht_alle,
     {"Es konnten nicht alle Dateien geladen werden.",
      "Tous les fichiers n'ont pas pu être téléchargés.",
      "Non è stato possibile scaricare tutti i file.", "Not all files could be downloaded."}},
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
    {&Texte::txt_Meldung_Datei_leer,
     {"- ist leer (0 Byte) und enthält keinen Ton.",
      "- est vide (0 octet) et ne contient aucun son.", "- è vuoto (0 byte) e non contiene audio.",
      "- is empty (0 bytes) and holds no sound."}},
    {&Texte::txt_Meldung_Datei_unlesbar,
     {"- kann nicht gelesen werden: Die Leseberechtigung fehlt, oder es ist keine gewöhnliche "
      "Datei.",
      "- ne peut pas être lu : l'autorisation de lecture manque, ou ce n'est pas un fichier "
      "ordinaire.",
      "- non può essere letto: manca il permesso di lettura, oppure non è un file normale.",
      "- cannot be read: the permission to read it is missing, or it is not an ordinary file."}},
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
     {"Dieser Desktop stellt Programmen keine Tasten bereit, die im ganzen System gelten.",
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
    {&Texte::txt_Taste_besetzt_Tipp,
     {"Ein anderes Programm belegt diese Taste. Eine andere wählen Sie unter Einstellungen.",
      "Un autre programme occupe cette touche. Choisissez-en une autre dans Réglages.",
      "Un altro programma occupa questo tasto. Se ne può scegliere un altro in Opzioni.",
      "Another program holds this key. You can choose another one under Options."}},
    {&Texte::txt_Taste_nicht_vergeben_Tipp,
     {"Der Desktop hat Horchwerk diese Taste nicht gegeben. Mehr dazu unter Einstellungen.",
      "Le bureau n'a pas attribué cette touche à Horchwerk. Plus d'informations dans Réglages.",
      "Il desktop non ha assegnato questo tasto a Horchwerk. Maggiori dettagli in Opzioni.",
      "The desktop has not given this key to Horchwerk. More under Options."}},
    {&Texte::txt_Taste_unbestaetigt_Tipp,
     {"Der Desktop hat diese Taste noch nicht bestätigt.",
      "Le bureau n'a pas encore confirmé cette touche.",
      "Il desktop non ha ancora confermato questo tasto.",
      "The desktop has not confirmed this key yet."}},
    {&Texte::txt_Meldung_Tasten_besetzt,
     {"Ein anderes Programm belegt diese Tasten, sie erreichen Horchwerk nicht: %1. Andere "
      "Tasten wählen Sie unter Einstellungen.",
      "Un autre programme occupe ces touches, elles n'atteignent pas Horchwerk : %1. Vous "
      "pouvez en choisir d'autres dans Réglages.",
      "Un altro programma occupa questi tasti, che non arrivano a Horchwerk: %1. Se ne possono "
      "scegliere altri in Opzioni.",
      "Another program holds these keys, so they do not reach Horchwerk: %1. You can choose "
      "others under Options."}},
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
     {"Die Datei, wie sie war: ", "Le fichier tel qu'il était : ", "Copia del file originale: ",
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
     {"Pause (kein Ton)", "Pause (pas de son)", "Pausa (senza audio)", "Paused (no sound)"}},
    {&Texte::txt_Gruppe_Verweis,
     {" Verweis (F5): ", " Référence (F5): ", " Riferimento (F5): ", " Reference (F5): "}},
    {&Texte::txt_Verweis_Versatz,
     {"Versatz dieser Datei:", "Décalage de ce fichier:", "Scostamento di questo file:",
      "Offset of this file:"}},
    {&Texte::txt_Gruppe_Klang, {" Klang: ", " Son : ", " Suono: ", " Clarity: "}},
    {&Texte::txt_Klang_Kanal, {"Kanal:", "Canal :", "Canale:", "Channel:"}},
};

} // namespace

// Turns a language name into one of the four text sets by exact, case-sensitive comparison. Only
// the three eight-or-fewer-letter names that spracheFuerLocale and spracheFuerWahl return for
// German, French and Italian select their own set; every other string falls through to English.
// For example, "Deutsch" gives German, "English" and "Polish" give English, and so do "deutsch",
// "Deutsche" and an empty string.
TextSet textSetFor(const QString& sprache) {
    // "Deutsch" is the full name; spracheFuerLocale returns it unchanged for QLocale::German, and
    // spracheFuerWahl returns it for the choice "de".
    if (sprache == QStringLiteral("Deutsch"))
        return TextSet::German;
    // "Französi" is the truncated eight-character form that spracheFuerLocale and spracheFuerWahl
    // produce for French. The full word "Französisch" does not match and would select English.
    if (sprache == QStringLiteral("Französi"))
        return TextSet::French;
    // The same eight-character form for Italian: "Italieni" matches, but "Italienisch" or the
    // English "Italian" fall through to English.
    if (sprache == QStringLiteral("Italieni"))
        return TextSet::Italian;
    // English is the fallback for every other name, including the seven-character English language
    // names that spracheFuerLocale cuts from QLocale::languageToString. So any language without a
    // set of its own gets the English texts.
    return TextSet::English;
}

// Writes the chosen set's text into every slot that has a row and a non-null cell for that set; it
// allocates nothing else and returns nothing. Because null cells leave a slot as it is, the result
// depends on what the Texte object held before. For example, calling it with German and then with
// English leaves txt_Meldung_Win98 holding the German text, since that row's English cell is null.
// Slots without a row are never touched, so their values come only from whatever else fills Texte.
void assignTextSet(Texte& texte, TextSet set) {
    // Walks the table in declaration order. Each row is handled on its own, so the order only
    // matters if a slot appeared in more than one row.
    for (const Row& row : kRows) {
        // Picks this set's cell for the row; the C++17 if-initializer keeps value scoped to this
        // test. A null cell skips the assignment. A non-null cell is decoded with
        // QString::fromUtf8, so the literals' bytes must be UTF-8 for accented letters such as
        // "Ö", "é" or "à" to come out right.
        if (const char* value = row.values[static_cast<size_t>(set)]; value != kNotAssigned)
            texte.*row.slot = QString::fromUtf8(value);
    }
}
