// The text table: language choice, exact texts, kept slots, addresses and the system language.
#include "i18n/Systemsprache.h"
#include "i18n/Texte.h"

#include <QTest>

using Slot = QString Texte::*;
Q_DECLARE_METATYPE(Slot)

namespace {

// Only the German set assigns these; every other slot is assigned by every set.
const QList<Slot> kGermanOnlySlots = {
    &Texte::txt_Meldung_verschoben, &Texte::txt_Meldung_keine_Sounddatei,
    &Texte::txt_Meldung_Codec,      &Texte::txt_Meldung_Papierkorb,
    &Texte::txt_Frage_Papierkorb,   &Texte::txt_Meldung_Win98};

const QList<Slot> kSlotsOfEverySet = {&Texte::txt_Versionstext,
                                      &Texte::txt_Infotext,
                                      &Texte::txt_Update_Adresse,
                                      &Texte::txt_Update_Beschreibung,
                                      &Texte::txt_Update_Paket,
                                      &Texte::txt_Update_Programm,
                                      &Texte::txt_Adresse_Produkt,
                                      &Texte::txt_Adresse_FAQ,
                                      &Texte::txt_Adresse_Codec,
                                      &Texte::txt_Adresse_Home,
                                      &Texte::txt_Menue_Datei,
                                      &Texte::txt_Menue_Oeffnen,
                                      &Texte::txt_Menue_Loeschen,
                                      &Texte::txt_Menue_Bearbeiten,
                                      &Texte::txt_Menue_Markierung_setzen,
                                      &Texte::txt_Menue_Markierung_nutzen,
                                      &Texte::txt_Menue_Markierung_loeschen,
                                      &Texte::txt_Menue_Einstellungen,
                                      &Texte::txt_Menue_Info,
                                      &Texte::txt_Gruppe_Datei,
                                      &Texte::txt_Name,
                                      &Texte::txt_Status,
                                      &Texte::txt_Markierung,
                                      &Texte::txt_verkleinern,
                                      &Texte::txt_Status_Wiedergabe,
                                      &Texte::txt_Status_Pause,
                                      &Texte::txt_Status_Bereit,
                                      &Texte::txt_Panel_Verweis,
                                      &Texte::txt_Panel_Rewind,
                                      &Texte::txt_Panel_Sekunden,
                                      &Texte::txt_Panel_Stop,
                                      &Texte::txt_Panel_Play,
                                      &Texte::txt_Dateifilter_Audio,
                                      &Texte::txt_Dateifilter_alle,
                                      &Texte::txt_Meldung_nicht_im_Papierkorb,
                                      &Texte::txt_Einstellungen_Titel,
                                      &Texte::txt_Gruppe_Schnittstelle,
                                      &Texte::txt_Gruppe_Ruecksprung,
                                      &Texte::txt_Ruecksprung_Zeile1,
                                      &Texte::txt_Ruecksprung_Zeile2,
                                      &Texte::txt_Ruecksprung_Min,
                                      &Texte::txt_Ruecksprung_Max,
                                      &Texte::txt_Gruppe_Tasten,
                                      &Texte::txt_Kopf_Rueck,
                                      &Texte::txt_Kopf_Play,
                                      &Texte::txt_Kopf_Stop,
                                      &Texte::txt_Gruppe_Dateioptionen,
                                      &Texte::txt_Wiederladen_Zeile1,
                                      &Texte::txt_Wiederladen_Zeile2,
                                      &Texte::txt_Markeladen_Zeile1,
                                      &Texte::txt_Markeladen_Zeile2,
                                      &Texte::txt_Markespeichern_Zeile1,
                                      &Texte::txt_Markespeichern_Zeile2,
                                      &Texte::txt_Gruppe_Update,
                                      &Texte::txt_Update_automatisch,
                                      &Texte::txt_Update_jetzt,
                                      &Texte::txt_Gruppe_Hilfe,
                                      &Texte::txt_Gruppe_Pedal,
                                      &Texte::txt_Pedal_Zeile1,
                                      &Texte::txt_Pedal_Zeile2,
                                      &Texte::txt_Pedal_Taster,
                                      &Texte::txt_Pedal_Taster_Hinweis,
                                      &Texte::txt_Pedal_Schalter,
                                      &Texte::txt_Pedal_Schalter_Hinweis,
                                      &Texte::txt_Kompatibel,
                                      &Texte::txt_Kompatibel_Hinweis,
                                      &Texte::txt_Meldung_keine_Lautstaerke,
                                      &Texte::txt_Meldung_keine_Schnittstelle,
                                      &Texte::txt_Meldung_kein_Soundserver,
                                      &Texte::txt_Meldung_keine_systemweiten_Tasten,
                                      &Texte::txt_Meldung_Update_Hinweis,
                                      &Texte::txt_Update_Verbindung,
                                      &Texte::txt_Update_Suche,
                                      &Texte::txt_Update_keine_Verbindung,
                                      &Texte::txt_Update_keine_neue_Version,
                                      &Texte::txt_Update_gefunden,
                                      &Texte::txt_Update_nicht_alle,
                                      &Texte::txt_Update_neue_Version_vorhanden,
                                      &Texte::txt_Meldung_Dateiart_nicht_abspielbar,
                                      &Texte::txt_Meldung_nur_bis_Sekunde,
                                      &Texte::txt_Meldung_Verweis_nicht_tippbar,
                                      &Texte::txt_Tasten_Weg_X11,
                                      &Texte::txt_Tasten_Weg_Portale,
                                      &Texte::txt_Tasten_Desktop_gewaehlt,
                                      &Texte::txt_Tasten_ohne_Portal,
                                      &Texte::txt_Tasten_GNOME_anbieten,
                                      &Texte::txt_Tasten_GNOME_eingetragen,
                                      &Texte::txt_Tasten_GNOME_Fehler,
                                      &Texte::txt_Meldung_Schnittstelle_nicht_offen,
                                      &Texte::txt_Meldung_Einstellungen_unlesbar,
                                      &Texte::txt_Meldung_Einstellungen_Kopie,
                                      &Texte::txt_Meldung_Einstellungen_nicht_gespeichert,
                                      &Texte::txt_Pedal_USB_gefunden,
                                      &Texte::txt_Pedal_USB_keine_Berechtigung,
                                      &Texte::txt_Pedal_USB_nicht_zu_oeffnen,
                                      &Texte::txt_Update_nicht_echt,
                                      &Texte::txt_Meldung_Soundserver_verloren,
                                      &Texte::txt_Status_kein_Soundserver};

Texte loaded(std::initializer_list<QString> languages) {
    Texte texte;
    for (const QString& sprache : languages)
        texte.Texte_laden(sprache);
    return texte;
}

QString spaces(int n) {
    return QString(n, QLatin1Char(' '));
}

} // namespace

class TextsTest : public QObject {
    Q_OBJECT

private slots:
    // The menu title tells the four sets apart.
    void languageChoice_data() {
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QString>("menu");
        QTest::newRow("German") << "Deutsch"
                                << "&Datei";
        QTest::newRow("French") << "Französi"
                                << "&Fichier";
        QTest::newRow("Italian") << "Italieni"
                                 << "&Lima";
        QTest::newRow("English test button") << "Englisc"
                                             << "&File";
        QTest::newRow("empty") << ""
                               << "&File";
        QTest::newRow("lower case") << "deutsch"
                                    << "&File";
        QTest::newRow("upper case") << "FRANZÖSI"
                                    << "&File";
        QTest::newRow("too long") << "Französisch"
                                  << "&File";
        QTest::newRow("cut to seven") << "Italien"
                                      << "&File";
        QTest::newRow("trailing space") << "Deutsch "
                                        << "&File";
    }
    void languageChoice() {
        QFETCH(QString, sprache);
        QFETCH(QString, menu);
        QCOMPARE(loaded({sprache}).txt_Menue_Datei, menu);
    }

    // Spacing, odd spellings and the Windows-1252 characters as the windows and messages show them.
    void exactTexts_data() {
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<QString>("text");
        QTest::newRow("de moved") << "Deutsch" << &Texte::txt_Meldung_verschoben
                                  << " wurde verschoben oder gelöscht.";
        QTest::newRow("de no sound file")
            << "Deutsch" << &Texte::txt_Meldung_keine_Sounddatei
            << "- ist keine unterstützte Sounddatei oder die Datei ist defekt.";
        QTest::newRow("de codec")
            << "Deutsch" << &Texte::txt_Meldung_Codec
            << "- diese Datei wird erst unterstützt, wenn Sie den erforderlichen Codec laden." +
                   spaces(2) + "\n" + spaces(11) +
                   "Wenn eine Internetverbindung möglich ist klicken Sie auf Ja," + spaces(10) +
                   "\n" + spaces(35) + "um den Codec zu laden." + spaces(19);
        QTest::newRow("de recycle bin") << "Deutsch" << &Texte::txt_Meldung_Papierkorb
                                        << "\" in den Papierkorb gelöscht werden?";
        QTest::newRow("de update hint")
            << "Deutsch" << &Texte::txt_Meldung_Update_Hinweis
            << " Es kann eine verbesserte Programmversion für den Download bereitstehen, \n" +
                   spaces(13) + "bitte nutzen sie die Update - Funktion unter Einstellungen. ";
        QTest::newRow("de win98") << "Deutsch" << &Texte::txt_Meldung_Win98
                                  << " Dies ist die  letzte Version  unter\n"
                                     " MS Windows98, weitere Updates\n"
                                     "     nur unter MS windowsXP.";
        QTest::newRow("de hotkey group")
            << "Deutsch" << &Texte::txt_Gruppe_Tasten << " Tastaurkürzel: ";
        QTest::newRow("de title") << "Deutsch" << &Texte::txt_Einstellungen_Titel
                                  << "     Einstellungen";
        QTest::newRow("de open") << "Deutsch" << &Texte::txt_Menue_Oeffnen << "Ö&ffnen";
        QTest::newRow("fr reopen") << "Französi" << &Texte::txt_Wiederladen_Zeile2
                                   << "encore-s\u00b4ouvrent automatiquement.";
        QTest::newRow("fr mark on open")
            << "Französi" << &Texte::txt_Markeladen_Zeile1 << "Repérage en s=ouvrant ";
        QTest::newRow("fr rewind line")
            << "Französi" << &Texte::txt_Ruecksprung_Zeile1 << "Qui voi chanche il momento ";
        QTest::newRow("fr stop") << "Französi" << &Texte::txt_Kopf_Stop << "Arrêt";
        QTest::newRow("fr update hint")
            << "Französi" << &Texte::txt_Meldung_Update_Hinweis
            << " It can be available an improved program version for the Download, \n" +
                   spaces(13) + "please uses it the updates - function under Options. ";
        QTest::newRow("it delete mark") << "Italieni" << &Texte::txt_Menue_Markierung_loeschen
                                        << "contrassegno di &cancellazione";
        QTest::newRow("it pedal group")
            << "Italieni" << &Texte::txt_Gruppe_Pedal << " Pedal-Konfiguration: ";
        QTest::newRow("it info") << "Italieni" << &Texte::txt_Menue_Info << "&Info..";
        QTest::newRow("en update found")
            << "English" << &Texte::txt_Update_gefunden << "     Update succeseful";
        QTest::newRow("en pedal line")
            << "English" << &Texte::txt_Pedal_Zeile1 << "The play-pedal wird ";
        QTest::newRow("en switch") << "English" << &Texte::txt_Pedal_Schalter << "as switcher";
        QTest::newRow("en compat hint") << "English" << &Texte::txt_Kompatibel_Hinweis
                                        << "es werden nur wav, mp3 und wma-Dateien abgespielt";
    }
    void exactTexts() {
        QFETCH(QString, sprache);
        QFETCH(Slot, slot);
        QFETCH(QString, text);
        QCOMPARE(loaded({sprache}).*slot, text);
    }

    void germanFillsEverySlot() {
        const Texte texte = loaded({"Deutsch"});
        for (Slot slot : kSlotsOfEverySet + kGermanOnlySlots)
            QVERIFY(!(texte.*slot).isEmpty());
    }

    // A later language overwrites what it assigns and leaves the German-only messages alone.
    void switchFromGermanKeepsUnassignedSlots_data() {
        QTest::addColumn<QString>("sprache");
        QTest::newRow("English") << "Englisc";
        QTest::newRow("French") << "Französi";
        QTest::newRow("Italian") << "Italieni";
    }
    void switchFromGermanKeepsUnassignedSlots() {
        QFETCH(QString, sprache);
        const Texte german = loaded({"Deutsch"});
        const Texte alone = loaded({sprache});
        const Texte switched = loaded({"Deutsch", sprache});
        for (Slot slot : kGermanOnlySlots) {
            QVERIFY((alone.*slot).isEmpty());
            QCOMPARE(switched.*slot, german.*slot);
        }
        for (Slot slot : kSlotsOfEverySet) {
            QVERIFY(!(alone.*slot).isEmpty());
            QCOMPARE(switched.*slot, alone.*slot);
        }
    }

    void versionAndAboutText() {
        Texte texte;
        texte.setWinversion(51);
        texte.Texte_laden("Deutsch");
        QCOMPARE(texte.Buildnummer, 9);
        QCOMPARE(texte.txt_Versionstext, "2.1.2/9");
        const QStringList lines = texte.txt_Infotext.split('\n');
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith(spaces(8)) && lines[0].size() > 8 && lines[0][8] != ' ');
        QCOMPARE(lines[1], "");
        QCOMPARE(lines[2], spaces(18) + "Version 2.1.2/9 - 51");
        QCOMPARE(lines[3], "  " + QString(34, '_'));
    }

    void updateFileNames() {
        const Texte texte = loaded({"Italieni"});
        QCOMPARE(texte.txt_Update_Beschreibung, "horchupd.ini");
        QCOMPARE(texte.txt_Update_Paket, "horchupd.exe");
        QCOMPARE(texte.txt_Update_Programm, "updater.exe");
    }

    // An empty host means the default; trailing slashes would double the separator.
    void addressesFollowTheHost_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expectedHost");
        QTest::newRow("plain") << "https://dictation.example"
                               << "https://dictation.example";
        QTest::newRow("trailing slashes") << "https://a.example//"
                                          << "https://a.example";
        QTest::newRow("surrounding blanks") << " http://b.example:8080 "
                                            << "http://b.example:8080";
        QTest::newRow("empty") << "" << kDefaultServerHost;
    }
    void addressesFollowTheHost() {
        QFETCH(QString, host);
        QFETCH(QString, expectedHost);
        Texte texte;
        texte.setServerHost(host);
        texte.Texte_laden("Deutsch");
        QCOMPARE(texte.serverHost(), expectedHost);
        QCOMPARE(texte.txt_Update_Adresse, expectedHost + "/update/");
        QCOMPARE(texte.txt_Adresse_Produkt, expectedHost + "/Horchwerk.htm");
        QCOMPARE(texte.txt_Adresse_FAQ, expectedHost + "/faqhorch.htm");
        QCOMPARE(texte.txt_Adresse_Codec, expectedHost + "/codec.htm");
        QCOMPARE(texte.txt_Adresse_Home, expectedHost);
    }

    void defaultHostIsHttps() {
        const Texte texte = loaded({"Deutsch"});
        QVERIFY(QString(kDefaultServerHost).startsWith("https://"));
        QCOMPARE(texte.txt_Update_Adresse, QString(kDefaultServerHost) + "/update/");
    }

    // The settings are read after the texts at start-up.
    void hostSetAfterLoadingUpdatesAddresses() {
        Texte texte = loaded({"Französi"});
        texte.setServerHost("https://later.example");
        QCOMPARE(texte.txt_Update_Adresse, "https://later.example/update/");
        QCOMPARE(texte.txt_Adresse_Codec, "https://later.example/codec.htm");
        QCOMPARE(texte.txt_Adresse_Home, "https://later.example");
    }

    void localeToLanguageName_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QString>("menu");
        QTest::newRow("de_DE") << "de_DE"
                               << "Deutsch"
                               << "&Datei";
        QTest::newRow("de_AT") << "de_AT"
                               << "Deutsch"
                               << "&Datei";
        QTest::newRow("fr_FR") << "fr_FR"
                               << "Französi"
                               << "&Fichier";
        QTest::newRow("fr_CA") << "fr_CA"
                               << "Französi"
                               << "&Fichier";
        QTest::newRow("it_IT") << "it_IT"
                               << "Italieni"
                               << "&Lima";
        QTest::newRow("en_US") << "en_US"
                               << "English"
                               << "&File";
        QTest::newRow("pl_PL") << "pl_PL"
                               << "Polish"
                               << "&File";
        QTest::newRow("pt_BR cut") << "pt_BR"
                                   << "Portugu"
                                   << "&File";
        QTest::newRow("C") << "C"
                           << "C"
                           << "&File";
    }
    void localeToLanguageName() {
        QFETCH(QString, locale);
        QFETCH(QString, sprache);
        QFETCH(QString, menu);
        const QString name = spracheFuerLocale(QLocale(locale));
        QCOMPARE(name, sprache);
        QCOMPARE(loaded({name}).txt_Menue_Datei, menu);
    }
};

QTEST_GUILESS_MAIN(TextsTest)
#include "test_texts.moc"
