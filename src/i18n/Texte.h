// The text table: every language-dependent text, message and configuration text, one slot each.
#pragma once

#include <QString>

// Scheme and host of the update server and the web pages, used until the settings name another.
inline constexpr char kDefaultServerHost[] = "https://www.horchwerk.de";

// Slots are read directly by whoever shows them; a slot the chosen language does not assign keeps
// the value of an earlier Texte_laden, so a switch from German leaves the German-only messages.
class Texte {
public:
    // Fills the version, configuration and language slots; sprache picks the set by an exact,
    // case-sensitive match with "Deutsch", "Französi" or "Italieni", anything else is English.
    void Texte_laden(const QString& sprache);
    // The version as txt_Versionstext holds it, without loading the texts.
    static QString versionText();

    // An empty host or one with trailing slashes is tolerated; the address slots follow at once,
    // so the settings may be loaded after the texts.
    void setServerHost(const QString& host);
    QString serverHost() const { return serverHost_; }

    // Shown in the About text; set before Texte_laden.
    void setWinversion(int winversion) { winversion_ = winversion; }

    int Buildnummer = 0;
    QString txt_Versionstext;
    QString txt_Infotext;

    // Configuration: the same in every language.
    QString txt_Update_Adresse;
    QString txt_Update_Beschreibung;
    QString txt_Update_Paket;
    QString txt_Update_Programm;
    QString txt_Adresse_Produkt;
    QString txt_Adresse_FAQ;
    QString txt_Adresse_Codec;
    QString txt_Adresse_Home;

    // Main window.
    QString txt_Menue_Datei;
    QString txt_Menue_Oeffnen;
    QString txt_Menue_Loeschen;
    QString txt_Menue_Bearbeiten;
    QString txt_Menue_Markierung_setzen;
    QString txt_Menue_Markierung_nutzen;
    QString txt_Menue_Markierung_loeschen;
    QString txt_Menue_Einstellungen;
    QString txt_Menue_Info;
    QString txt_Gruppe_Datei;
    QString txt_Name;
    QString txt_Status;
    QString txt_Markierung;
    QString txt_verkleinern;
    QString txt_Status_Wiedergabe;
    QString txt_Status_Pause;
    QString txt_Status_Bereit;
    QString txt_Panel_Verweis; // the status bar's panels: caption, then the key in use
    QString txt_Panel_Rewind;  // then the rewind step in seconds
    QString txt_Panel_Sekunden;
    QString txt_Panel_Stop;
    QString txt_Panel_Play;
    QString txt_Panel_Naechstes; // the worklist's keys, in a row of their own while any is set
    QString txt_Panel_Erledigt;
    QString txt_Panel_Zurueckgeben;
    QString txt_Dateifilter_Audio; // the open dialog's entry for the admitted files
    QString txt_Dateifilter_alle;  // and its entry for every file
    // Worklist: menu, window and messages; lists of captions are separated by "|".
    QString txt_Menue_Arbeitsliste;
    QString txt_Menue_Naechstes_Diktat;
    QString txt_Menue_Diktat_erledigt;
    QString txt_Menue_Diktat_zurueckgeben;
    QString txt_Menue_Arbeitsliste_zeigen;
    QString txt_Arbeitsliste_Spalten;
    QString txt_Arbeitsliste_Zustaende; // new, begun by %1, abandoned by %1, done, begun by me
    QString txt_Arbeitsliste_Filter;    // all, new, begun, done
    QString txt_Arbeitsliste_Knoepfe;   // add folder, remove folder, urgent
    QString txt_Arbeitsliste_Ordner_fehlt;
    QString txt_Arbeitsliste_Ordner_gesperrt;
    QString txt_Arbeitsliste_nichts_neu;
    QString txt_Arbeitsliste_belegt;
    QString txt_Arbeitsliste_verlassen;
    QString txt_Arbeitsliste_nicht_erledigt;
    // The settings window's worklist group.
    QString txt_Gruppe_Arbeitsliste;
    QString txt_Arbeitsliste_Ordner_Knoepfe; // add, remove
    QString txt_Arbeitsliste_Erledigt_verschieben;
    QString txt_Arbeitsliste_danach_naechstes;
    QString txt_Arbeitsliste_verlassen_nach; // the spin box's caption, in minutes
    QString txt_Menue_langsamer;
    QString txt_Menue_schneller;
    QString txt_Menue_Tempo_normal;
    QString txt_Tempo_Hinweis;
    QString txt_Menue_Ruecksprung_Pause;
    QString txt_Ruecksprung_Pause_aus;
    QString txt_Ruecksprung_Pause_05;
    QString txt_Ruecksprung_Pause_10;
    QString txt_Ruecksprung_Pause_15;
    QString txt_Ruecksprung_Pause_20;
    QString txt_Menue_Klang; // the clarity filters' submenu
    QString txt_Klang_alle;
    QString txt_Klang_Sprachpegel;
    QString txt_Klang_Rauschminderung;
    QString txt_Klang_Tiefensperre;
    QString txt_Klang_beide;
    QString txt_Klang_links;
    QString txt_Klang_rechts;

    // Settings window.
    QString txt_Einstellungen_Titel;
    QString txt_Gruppe_Schnittstelle;
    QString txt_Gruppe_Ruecksprung;
    QString txt_Ruecksprung_Zeile1;
    QString txt_Ruecksprung_Zeile2;
    QString txt_Ruecksprung_Min;
    QString txt_Ruecksprung_Max;
    QString txt_Gruppe_Tasten;
    QString txt_Kopf_Rueck;
    QString txt_Kopf_Play;
    QString txt_Kopf_Stop;
    QString txt_Gruppe_Dateioptionen;
    QString txt_Wiederladen_Zeile1;
    QString txt_Wiederladen_Zeile2;
    QString txt_Markeladen_Zeile1;
    QString txt_Markeladen_Zeile2;
    QString txt_Markespeichern_Zeile1;
    QString txt_Markespeichern_Zeile2;
    QString txt_Gruppe_Update;
    QString txt_Update_automatisch;
    QString txt_Update_jetzt;
    QString txt_Gruppe_Hilfe;
    QString txt_Gruppe_Pedal;
    QString txt_Pedal_Zeile1;
    QString txt_Pedal_Zeile2;
    QString txt_Pedal_Taster;
    QString txt_Pedal_Taster_Hinweis;
    QString txt_Pedal_Schalter;
    QString txt_Pedal_Schalter_Hinweis;
    QString txt_Kompatibel;
    QString txt_Kompatibel_Hinweis;
    QString txt_Sprache;             // the language choice's tooltip
    QString txt_Sprache_automatisch; // its first entry: the system's language

    // Messages and update status; the first four and txt_Meldung_Win98 exist only in German.
    QString txt_Meldung_verschoben;
    QString txt_Meldung_keine_Sounddatei;
    QString txt_Meldung_Codec;
    QString txt_Meldung_Papierkorb;
    QString txt_Frage_Papierkorb; // stands before the quoted path, txt_Meldung_Papierkorb after it
    QString txt_Meldung_nicht_im_Papierkorb;
    QString txt_Meldung_keine_Lautstaerke;
    QString txt_Meldung_keine_Schnittstelle;
    QString txt_Meldung_kein_Soundserver;
    QString txt_Meldung_keine_systemweiten_Tasten; // said once when keys cannot be taken
    QString txt_Meldung_Update_Hinweis;
    QString txt_Meldung_Win98;
    QString txt_Update_Verbindung;
    QString txt_Update_Suche;
    QString txt_Update_keine_Verbindung;
    QString txt_Update_keine_neue_Version;
    QString txt_Update_gefunden;
    QString txt_Update_nicht_alle;
    QString txt_Update_neue_Version_vorhanden; // told where this copy does not update itself

    // Files the engine refuses or plays only in part.
    QString txt_Meldung_Dateiart_nicht_abspielbar; // a kind of file the program does not play
    QString txt_Meldung_Datei_leer;                // a file of 0 bytes
    QString txt_Meldung_Datei_unlesbar;            // no permission, or not a plain file
    QString txt_Meldung_nur_bis_Sekunde;           // %1: the second where the usable file ends
    // Keys and typing on Wayland desktops (through the desktop portals).
    QString txt_Meldung_Verweis_nicht_tippbar; // said once when the desktop refused the typing
    QString txt_Tasten_Weg_X11;                // the diagnostic view: which way the keys take
    QString txt_Tasten_Weg_Portale;
    QString txt_Tasten_Desktop_gewaehlt; // beside a key box; %1 is the key the desktop chose
    QString txt_Tasten_ohne_Portal;      // the key group, where the desktop binds no keys
    QString txt_Tasten_GNOME_anbieten;   // its button
    QString txt_Tasten_GNOME_eingetragen;
    QString txt_Tasten_GNOME_Fehler;
    // Keys another program holds (X11): the status panel's tooltip, and the message that names
    // them (%1: "Play F4, Verweis F5").
    QString txt_Taste_besetzt_Tipp;
    QString txt_Taste_nicht_vergeben_Tipp;
    QString txt_Taste_unbestaetigt_Tipp; // while the desktop has not yet answered the binding
    QString txt_Meldung_Tasten_besetzt;
    // Messages of the port, the settings file, the USB pedal search, the update check and the
    // sound server; %1 and %2 are filled by whoever shows them.
    QString txt_Meldung_Schnittstelle_nicht_offen; // %1: the port
    QString txt_Meldung_Einstellungen_unlesbar;    // then the names of the values replaced
    QString txt_Meldung_Einstellungen_Kopie;       // stands before the path of the kept copy
    QString txt_Meldung_Einstellungen_nicht_gespeichert;
    QString txt_Pedal_USB_gefunden;           // %1: the model, %2: the device node
    QString txt_Pedal_USB_keine_Berechtigung; // as above
    QString txt_Pedal_USB_nicht_zu_oeffnen;   // as above
    QString txt_Update_nicht_echt;
    QString txt_Meldung_Soundserver_verloren; // said once each time the sound server goes away
    QString txt_Status_kein_Soundserver;      // the status while no sound server answers
    QString txt_Gruppe_Verweis;               // the reference format and the file's offset
    QString txt_Verweis_Versatz;              // the offset field's caption
    QString txt_Gruppe_Klang;                 // the settings window's clarity filters
    QString txt_Klang_Kanal;                  // the channel box's caption there

private:
    void setAddresses();
    void composeInfotext();

    QString serverHost_ = QString::fromLatin1(kDefaultServerHost);
    int winversion_ = 0;
};
